/*
 * Keeps the tree of scene objects: who owns whom, which objects are active and where each one
 * stands. Moving an object between owners hands over its unique_ptr, then brings the scene
 * pointer, active flags and cached matrices of its whole subtree into line. Placement is lazy:
 * setters only mark matrices dirty, and the next read rebuilds them from the parent chain down.
 * Activation hooks go through the current Runtime, and only when the effective active state really
 * changed.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ProgrammerError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace arena {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::OutOfRange(const char* what, int index, int count) const {
    ProgrammerError("OBJECT " + name_ + " has no " + what + " " + std::to_string(index) + " (it has " +
                    std::to_string(count) + ")");
    // Child passes this null straight on to its caller.
    return nullptr;
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    // A child takes its scene and active state from the parent and needs no runtime; only a root
    // has to ask the runtime for a scene.
    if (parent != nullptr) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
        return raw;
    }
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) {
        ProgrammerError("OBJECT " + name + " created with no runtime; dropped");
        return nullptr;
    }
    rt->TargetScene()->AddRoot(std::move(object));
    return raw;
}

void GameObject::Destroy(GameObject* object, float delay) {
    if (object == nullptr || object->destroyed_) {
        return;
    }
    if (Runtime* rt = Runtime::Current()) {
        rt->QueueDestroy(object, delay);
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    Runtime* rt = Runtime::Current();
    if (object == nullptr || rt == nullptr) {
        return;
    }
    // Only roots belong to a scene directly, so a nested object takes its whole tree along to the
    // persistent scene.
    GameObject* root = object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    Scene* keep = rt->PersistentScene();
    if (root->scene_ == keep || root->scene_ == nullptr) {
        return;
    }
    std::unique_ptr<GameObject> owned = root->scene_->DetachRoot(root);
    if (!owned) {
        return;
    }
    keep->AddRoot(std::move(owned));
    // Every object holds its own scene pointer, so all descendants are updated too.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = keep;
        for (auto& c : o->children_) {
            stack.push_back(c.get());
        }
    }
}

// Linear in the number of siblings. A root answers 0 whatever its place among the scene's roots.
int GameObject::SiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    for (int i = 0; i < parent_->ChildCount(); ++i) {
        if (parent_->Child(i) == this) {
            return i;
        }
    }
    return 0;
}

// Hands ownership to the caller, who must keep the result or the child is deleted. The erase keeps
// the order of the other children; the child's parent_ is left for the caller to change.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    return owned;
}

uint64_t& GameObject::ParentChangeCount() {
    static uint64_t count = 0;
    return count;
}

uint64_t GameObject::ParentChanges() {
    return ParentChangeCount();
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            // It would own itself and drop out of its scene: the object keeps its place.
            ProgrammerError("OBJECT " + name_ + " cannot become a child of its own descendant");
            return;
        }
    }
    // From here until it is added to its new owner, this local pointer alone keeps the object
    // alive.
    std::unique_ptr<GameObject> owned = parent_ != nullptr ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    if (!owned) {
        return;
    }
    const bool wasActive = activeInHierarchy_;
    parent_ = parent;
    ++ParentChangeCount();
    Announce();
    // An object that becomes a root stays in the scene it was in.
    Scene* newScene = parent != nullptr ? parent->scene_ : scene_;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(owned));
    } else {
        newScene->AddRoot(std::move(owned));
    }
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = newScene;
        for (auto& c : o->children_) {
            stack.push_back(c.get());
        }
    }
    // The flags are refreshed before the comparison below, so moving an active object under an
    // inactive parent deactivates it, while a move between two active parents sends no hooks.
    RefreshActive(parent != nullptr ? parent->activeInHierarchy_ : true);
    MarkSubtreeDirty();
    Runtime* rt = Runtime::Current();
    if (rt != nullptr && !rt->Building() && wasActive != activeInHierarchy_) {
        activeInHierarchy_ ? rt->Activate(this) : rt->Deactivate(this);
    }
}

GameObject* GameObject::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    // For "a/b/c" the head is "a" and the child searches on for "b/c". Without a slash, substr
    // takes the whole path. Only the first live child of that name is followed, even if a later
    // one of the same name holds the rest.
    const std::string head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ == head && !child->destroyed_) {
            return slash == std::string::npos ? child.get() : child->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// Stores the combined state in each object so that ActiveInHierarchy is a plain read. activeSelf_
// stays untouched, so a child switched off by itself remains off when its parent comes back.
void GameObject::RefreshActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) {
        child->RefreshActive(activeInHierarchy_);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    const bool was = activeInHierarchy_;
    RefreshActive(parent_ != nullptr ? parent_->activeInHierarchy_ : true);
    Runtime* rt = Runtime::Current();
    // Under an inactive parent the own flag changes but the effective state does not, so no hooks
    // are sent; the flag counts once the parent is active.
    if (rt == nullptr || rt->Building() || was == activeInHierarchy_ || destroyed_) {
        return;
    }
    activeInHierarchy_ ? rt->Activate(this) : rt->Deactivate(this);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned tickMask) {
    Component* raw = component.get();
    // Owner and mask are set before the runtime hears of the component, so its Awake can already
    // use Owner().
    raw->owner_ = this;
    raw->tickMask_ = tickMask;
    components_.push_back(std::move(component));
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) {
        return;
    }
    rt->Register(raw);
    if (!rt->Building() && activeInHierarchy_) {
        rt->AwakeAndEnable(raw);
    }
}

const glm::mat4& GameObject::LocalToWorld() const {
    if (worldDirty_) {
        // Builds translation * rotation * scale by scaling the rotation's columns. Without
        // rotation, scale x 2 and position x 5 take a local x of 1 to 7.
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        // The parent's matrix is brought up to date first, so a clean object never has a dirty
        // parent; MarkWorldDirty relies on that to stop early.
        world_ = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

const glm::mat4& GameObject::WorldToLocal() const {
    // LocalToWorld clears only worldDirty_, so the inverse needs its own flag to show that it is
    // still stale after the world matrix was read.
    if (worldDirty_ || inverseDirty_) {
        worldToLocal_ = glm::inverse(LocalToWorld());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

void GameObject::MarkSubtreeDirty() {
    worldDirty_ = true;
    inverseDirty_ = true;
    identityKnown_ = false;
    for (auto& child : children_) {
        // A dirty child's descendants are dirty already, so repeated moves without a read in
        // between cost little.
        if (!child->worldDirty_) {
            child->MarkSubtreeDirty();
        }
    }
}

glm::vec3 GameObject::Position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    // Needs only the parent's matrix, so this object's own one is not rebuilt.
    return glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void GameObject::SetPosition(const glm::vec3& world) {
    if (parent_ == nullptr) {
        SetLocalPosition(world);
        return;
    }
    // With an unrotated, unscaled parent at x 10, a world x of 12 becomes a local x of 2.
    SetLocalPosition(glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f)));
}

namespace {

// The identity matrix's bits: a parent frame that leaves its children's values as they are.
constexpr float kIdentity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
// The memcmp below reads this many bytes from both sides, so the sizes must agree.
static_assert(sizeof(kIdentity) == sizeof(glm::mat4));

}  // namespace

bool GameObject::WorldIsIdentity() const {
    if (worldDirty_ || !identityKnown_) {
        // LocalToWorld clears worldDirty_ here, but a read elsewhere may have done so earlier;
        // identityKnown_ therefore tracks the answer separately. The test is bitwise: a matrix
        // holding -0 counts as different and merely takes the slower path.
        isIdentity_ = std::memcmp(&LocalToWorld(), kIdentity, sizeof(kIdentity)) == 0;
        identityKnown_ = true;
    }
    return isIdentity_;
}

void GameObject::SetHeight(float y) {
    glm::vec3 local = localPosition_;
    if (parent_ == nullptr) {
        local.y = y;
    } else if (parent_->WorldIsIdentity()) {
        // SetPosition's answer: the identity's products give back x, y and z exactly (the sum
        // turns a -0 height into +0 as they do).
        local.y = y + 0.0f;
    } else {
        // Under a tilted parent a change of world height can alter local x and z too, so all three
        // are solved again.
        glm::vec3 world = Position();
        world.y = y;
        local = glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1.0f));
    }
    // Compared by bits, because the trip through the matrices may round x or z slightly, and
    // HeightSet promises that both are unchanged.
    const bool heightOnly = std::memcmp(&local.x, &localPosition_.x, sizeof(float)) == 0 &&
                            std::memcmp(&local.z, &localPosition_.z, sizeof(float)) == 0;
    localPosition_ = local;
    MarkWorldDirty();
    // Stamped by hand instead of through Announce, which would report every change as a
    // PlacementSet.
    placementStamp_ = ++placementStamps_;
    if (listener_ == nullptr) {
        return;
    }
    if (heightOnly) {
        listener_->HeightSet(this);
    } else {
        listener_->PlacementSet(this);
    }
}

glm::quat GameObject::Rotation() const {
    return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(const glm::quat& world) {
    // Removes the parent's turn: with the parent at 30 degrees about y and a wanted 90, the local
    // turn is 60.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * world : world);
}

// Multiplies scales per axis and ignores rotations, so under a rotated, unevenly scaled parent it
// only approximates the real stretch.
glm::vec3 GameObject::LossyScale() const {
    return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 GameObject::TransformPoint(const glm::vec3& local) const {
    // The w of 1 makes the translation apply; 0 would give a direction.
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

}  // namespace arena
