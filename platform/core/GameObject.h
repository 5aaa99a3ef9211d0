#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace arena {

class GameObject;
class Scene;

// Told when an object's local placement, layer or parent was set (even to the same value).
class PlacementListener {
public:
    virtual void PlacementSet(GameObject* object) = 0;
    // Only the local height was set (GameObject::SetHeight kept x and z bit for bit): a listener
    // may take this lighter path; the default treats it as any other change.
    virtual void HeightSet(GameObject* object) { PlacementSet(object); }

protected:
    ~PlacementListener() = default;
};

// A node of a scene: a name, a tag, a physics layer, a placement relative to
// its parent, an active flag, ordered children and components. The scene owns
// its root objects, every object owns its children and components; all other
// references are plain pointers that stay valid until the end of the frame in
// which the object is destroyed.
class GameObject {
public:
    // Creates an object under parent (or as a root of the scene being built, else the active scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the current (or next) frame, after
    // delay seconds of game time; until then it stays fully usable.
    static void Destroy(GameObject* object, float delay = 0.0f);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        Announce();
    }
    Scene* GetScene() const { return scene_; }
    bool IsDestroyed() const { return destroyed_; }

    // Hierarchy: the parent, ordered children, and re-parenting (keeps the local placement).
    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // The child at index, from 0 to ChildCount() - 1; another index is the caller's slip (null).
    GameObject* Child(int index) const {
        if (static_cast<size_t>(index) >= children_.size()) {
            return OutOfRange("child", index, ChildCount());
        }
        return children_[static_cast<size_t>(index)].get();
    }
    int SiblingIndex() const;
    void SetParent(GameObject* parent);
    // The one listener told of this object's placement, layer and parent changes (null for
    // none); it must stay alive until replaced or the object goes. The tag is the listener's own
    // (where it keeps the object), so that it finds its record without a search.
    PlacementListener* Listener() const { return listener_; }
    int ListenerTag() const { return listenerTag_; }
    void SetListener(PlacementListener* listener, int tag = 0) {
        listener_ = listener;
        listenerTag_ = tag;
    }
    // Counts the parent changes of every object, so what is derived from the hierarchy can be
    // kept until it changes.
    static uint64_t ParentChanges();
    // When this object's local placement, layer or parent was last set, on a clock that every such
    // set of any object advances (0: never). What was derived from the placements of a chain of
    // objects at LatestPlacementStamp() holds while none of them has a later stamp.
    uint64_t PlacementStamp() const { return placementStamp_; }
    static uint64_t LatestPlacementStamp() { return placementStamps_; }
    // The first child with this name, or a path "a/b/c" of names below this object.
    GameObject* Find(const std::string& path) const;

    // The active flag of this object, and whether it and all its parents are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Placement. Local values are relative to the parent; world values are in the scene.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkWorldDirty();
        Announce();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = q;
        MarkWorldDirty();
        Announce();
    }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkWorldDirty();
        Announce();
    }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    // Moves the object to world height y, as SetPosition with its world x and z would. Under an
    // unmoved parent (a floor's tiles) that is the local height alone, with no matrices, and the
    // listener hears of a height change.
    void SetHeight(float y);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 LossyScale() const;
    // The world matrix, cached until this object or a parent moves.
    const glm::mat4& LocalToWorld() const;
    // Its inverse, cached the same way: placing many children of one still parent (the floor's
    // tiles as they sink) inverts it once.
    const glm::mat4& WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;

    // Components. AddComponent runs Awake and OnEnable at once when the object
    // is active, except while a scene or template is being built: then they run
    // when the build completes, so builders can set fields first.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // Components in hierarchy order: this object first, then its children depth first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const {
        if (static_cast<size_t>(index) >= components_.size()) {
            OutOfRange("component", index, ComponentCount());
            return nullptr;
        }
        return components_[static_cast<size_t>(index)].get();
    }

private:
    friend class Runtime;
    friend class Scene;
    friend class Component;
    enum TickBits : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    explicit GameObject(std::string name);
    template <class T>
    static constexpr unsigned TickMaskOf();
    void Attach(std::unique_ptr<Component> component, unsigned tickMask);
    // Reports an index past the list (a ProgrammerError) and returns null.
    GameObject* OutOfRange(const char* what, int index, int count) const;
    void RefreshActive(bool parentActive);
    // A dirty object has only dirty descendants, so marking stops at the first dirty one.
    void MarkWorldDirty() {
        if (!worldDirty_) {
            MarkSubtreeDirty();
        }
    }
    void MarkSubtreeDirty();
    // Whether the world matrix is the identity's, bit for bit (kept until the object moves).
    bool WorldIsIdentity() const;
    void Announce() {
        placementStamp_ = ++placementStamps_;
        if (listener_ != nullptr) {
            listener_->PlacementSet(this);
        }
    }
    static uint64_t& ParentChangeCount();
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;  // set with worldDirty_, cleared by WorldToLocal alone
    mutable bool identityKnown_ = false;  // set with worldDirty_, cleared by WorldIsIdentity
    mutable bool isIdentity_ = false;
    PlacementListener* listener_ = nullptr;
    int listenerTag_ = 0;
    uint64_t placementStamp_ = 0;
    static inline uint64_t placementStamps_ = 0;
};

template <class T>
constexpr unsigned GameObject::TickMaskOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        mask |= kUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        mask |= kFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        mask |= kLateUpdate;
    }
    return mask;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), TickMaskOf<T>());
    return raw;
}

// The component as a T, or null. A final T has no subclasses, so comparing the exact type
// answers what dynamic_cast would, without walking each component's bases (the lookups of
// canvas groups up a tree of buttons every frame were mostly that walk).
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return c != nullptr && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = ComponentAs<T>(c.get()); typed != nullptr && !c->destroyed_) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* typed = ComponentAs<T>(c.get()); typed != nullptr && !c->destroyed_) {
            out.push_back(typed);
        }
    }
    for (const auto& child : children_) {
        child->GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>(); own != nullptr) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (T* found = o->GetComponent<T>(); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace arena
