/*
 * Runs scenes, component lifecycles and the frame loop. Frame runs waiting Starts, splits the
 * frame's game time into ticks of fixed steps, updates, due invokes and late updates, then flushes
 * destroys, swaps scenes and compacts lists. A component is registered, awakened, enabled and
 * started before it ticks, and teardown calls its last hooks while the object still exists.
 * Component and tick lists lose entries by emptying slots, which are removed later, so walks in
 * progress keep their indices.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogOnce.h"
#include "platform/core/Time.h"

namespace arena {
namespace {

// Room for the match scene's components (the floor alone has 1264 tiles, any of which may be
// moving), so play never grows the lists.
constexpr size_t kReservedComponents = 2048;

// Memory malloc holds from the system, free chunks included: its own heap areas plus separately
// mapped large blocks. Where mallinfo2 is absent the result is 0, and the collection line shows 0
// KB.
long HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.arena + info.hblkhd);
#else
    return 0;
#endif
}

}  // namespace

// The runtime that was current is kept in previous_ before this one takes its place, and the
// destructor puts it back, so nested runtimes must end in reverse order. PrepareRun comes after
// MakeCurrent because it writes to the current runtime's state.
Runtime::Runtime()
    : active_(std::make_unique<Scene>("untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      previous_(current_) {
    MakeCurrent(this);
    all_.reserve(kReservedComponents);
    for (auto& list : ticking_) {
        list.reserve(kReservedComponents);
    }
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
    LogOnce::PrepareRun();
}

Runtime::~Runtime() {
    // Tear the scenes down while this runtime is still current, so hooks can run.
    MakeCurrent(this);
    // The count is read again each round, as a teardown hook may add or remove roots.
    while (active_->RootCount() > 0) {
        TearDown(active_->Root(active_->RootCount() - 1));
    }
    while (persistent_->RootCount() > 0) {
        TearDown(persistent_->Root(persistent_->RootCount() - 1));
    }
    // Systems go after the scenes, because MarkDestroyed reports each destroyed object to them.
    systems_.clear();
    // Blocks whose teardown still calls into the engine find this runtime's store.
    state_.Clear();
    MakeCurrent(previous_);
}

// --- Scenes -------------------------------------------------------------------

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder and keeps its build index.
    for (auto& s : scenes_) {
        if (s.name == name) {
            s.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({name, std::move(builder)});
}

int Runtime::SceneBuildIndex(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Runtime::LoadScene(const std::string& name) {
    // Inside a frame only the name is kept, since a swap now would free components whose calls are
    // still on the stack. A later request in the same frame replaces an earlier one.
    if (inFrame_) {
        pendingLoad_ = name;
        return;
    }
    SwapScene(name);
}

std::shared_ptr<AsyncLoad> Runtime::LoadSceneAsync(const std::string& name) {
    // Shared with the caller, whose allowSceneActivation decides when ProcessSceneLoads may swap
    // the scene in.
    auto load = std::make_shared<AsyncLoad>(name);
    asyncLoads_.push_back(load);
    return load;
}

int Runtime::AddSceneLoadedHook(SceneLoadedHook hook) {
    const int handle = nextHook_++;
    hooks_.emplace_back(handle, std::move(hook));
    return handle;
}

void Runtime::RemoveSceneLoadedHook(int handle) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == handle; }),
                 hooks_.end());
}

GameObject* Runtime::Find(const std::string& path) const {
    if (GameObject* found = active_->Find(path)) {
        return found;
    }
    return persistent_->Find(path);
}

Scene* Runtime::TargetScene() const { return building_ != nullptr ? building_ : active_.get(); }

void Runtime::SwapScene(const std::string& name) {
    const int index = SceneBuildIndex(name);
    // Checked before anything is torn down, so an unknown name leaves the running scene as it is.
    if (index < 0) {
        Log::Line("SCENE " + name + " is not registered; load ignored");
        return;
    }
    while (active_->RootCount() > 0) {
        TearDown(active_->Root(active_->RootCount() - 1));
    }
    active_ = std::make_unique<Scene>(name, index);
    Scene* scene = active_.get();
    // Raised so that prefabs built by the builder are not woken one by one in EndBuild; the loop
    // over the roots wakes them once the whole scene stands.
    buildDepth_++;
    building_ = scene;
    // A copy, because a builder that registers scenes may make scenes_ grow and move the original
    // while it runs.
    SceneBuilder builder = scenes_[static_cast<size_t>(index)].builder;
    builder(*scene);
    building_ = nullptr;
    buildDepth_--;
    // A snapshot: Awake may move roots away (DontDestroyOnLoad) or add new ones.
    std::vector<GameObject*> roots;
    roots.reserve(static_cast<size_t>(scene->RootCount()));
    for (int i = 0; i < scene->RootCount(); ++i) {
        roots.push_back(scene->Root(i));
    }
    for (GameObject* root : roots) {
        if (root->ActiveInHierarchy() && !root->IsDestroyed()) {
            Activate(root);
        }
    }
    auto hooks = hooks_;  // hooks may add or remove hooks
    for (auto& [handle, hook] : hooks) {
        // The walk is over a copy, so each hook is looked up in the live list first: if hook 0
        // removes hook 1, hook 1 is not called. A hook added during the walk waits for the next
        // load.
        const bool stillRegistered =
            std::any_of(hooks_.begin(), hooks_.end(), [h = handle](const auto& e) { return e.first == h; });
        if (stillRegistered) {
            hook(*scene, LoadSceneMode::Single);
        }
    }
}

void Runtime::ProcessSceneLoads() {
    if (!pendingLoad_.empty()) {
        std::string name;
        // Emptied before the swap, so a LoadScene from the new scene's Awake or a hook is kept for
        // later instead of being wiped.
        name.swap(pendingLoad_);
        SwapScene(name);
    }
    for (size_t i = 0; i < asyncLoads_.size();) {
        auto load = asyncLoads_[i];
        load->framesLoading_++;
        // Progress stays at 0.9 until the caller allows activation.
        load->progress_ = 0.9f;
        if (load->allowSceneActivation) {
            // Removed before the swap, whose scene code may add loads to this list; the local
            // pointer keeps the load alive. The next load moves into slot i, so i does not
            // advance.
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
            SwapScene(load->SceneName());
            load->progress_ = 1.0f;
            load->done_ = true;
            continue;
        }
        ++i;
    }
}

// --- Building and lifecycle -----------------------------------------------------

void Runtime::BeginBuild() { buildDepth_++; }

// Only the outermost build wakes its tree. For a prefab inside a prefab the depth goes from 2 to 1
// without waking anything, then from 1 to 0, and the whole outer tree is activated.
void Runtime::EndBuild(GameObject* root) {
    buildDepth_ = std::max(0, buildDepth_ - 1);
    if (buildDepth_ == 0 && root != nullptr && root->ActiveInHierarchy()) {
        Activate(root);
    }
}

// order_ only rises, and the tick lists are sorted by it; allIndex_ lets Unregister find the slot
// without a search.
void Runtime::Register(Component* c) {
    c->runtime_ = this;
    c->order_ = nextOrder_++;
    c->allIndex_ = static_cast<int>(all_.size());
    all_.push_back(c);
}

void Runtime::Unregister(Component* c) {
    const int index = c->allIndex_;
    if (index >= 0 && index < static_cast<int>(all_.size()) && all_[static_cast<size_t>(index)] == c) {
        // Emptied rather than erased, so the other components' allIndex_ and a walk over all_ stay
        // right until CompactLists.
        all_[static_cast<size_t>(index)] = nullptr;
        listsDirty_ = true;
    }
    // Must come before RefreshTicking, which reads the negative index as "not wanted" and takes
    // the component off its tick lists.
    c->allIndex_ = -1;
    RefreshTicking(c);
    c->runtime_ = nullptr;
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
    invokes_.CancelAll(c);
}

void Runtime::RefreshTicking(Component* c) {
    // Any change to one of these flags needs a call here to reach the tick lists. Repeated calls
    // do nothing, as ticking_ remembers the last result. Whether the owner object is active is not
    // part of it; Tick checks that itself.
    const bool wanted = c->started_ && c->enabled_ && !c->destroyed_ && !c->ticksResting_ && c->allIndex_ >= 0;
    if (wanted == c->ticking_) {
        return;
    }
    c->ticking_ = wanted;
    const unsigned mask = c->tickMask_;
    const TickList ids[kTickLists] = {kUpdate, kFixed, kLate};
    const unsigned bits[kTickLists] = {GameObject::kUpdate, GameObject::kFixedUpdate, GameObject::kLateUpdate};
    for (int i = 0; i < kTickLists; ++i) {
        if ((mask & bits[i]) == 0) {
            continue;
        }
        wanted ? AddTicking(ids[i], c) : RemoveTicking(ids[i], c);
    }
}

// A component back in a list takes the slot it left if that is still there. Otherwise it
// goes in at its place in registration order; a tick walking the list then still reaches
// it exactly when it is further on than the one ticking now, as if it had never left.
void Runtime::AddTicking(TickList id, Component* c) {
    std::vector<TickSlot>& list = ticking_[id];
    if (list.empty() || list.back().order < c->order_) {
        list.push_back({c->order_, c});
        return;
    }
    // Emptied slots keep their order number, so the list stays sorted and the binary search works
    // across them.
    const auto at = std::lower_bound(list.begin(), list.end(), c->order_, SlotBefore);
    if (at != list.end() && at->order == c->order_) {
        at->component = c;
        return;
    }
    const int index = static_cast<int>(at - list.begin());
    list.insert(at, {c->order_, c});
    // Keeps a running walk on the same component. With orders 3, 7, 9 and the cursor at 1 (order
    // 7), inserting 5 at index 1 moves 7 to index 2; without the step, 7 would tick twice. A
    // cursor below zero, when no walk runs, is left alone.
    if (tickCursor_[id] >= index) {
        tickCursor_[id]++;
    }
}

void Runtime::RemoveTicking(TickList id, Component* c) {
    std::vector<TickSlot>& list = ticking_[id];
    const auto at = std::lower_bound(list.begin(), list.end(), c->order_, SlotBefore);
    if (at != list.end() && at->component == c) {
        // The slot stays with its order number, so AddTicking can put the component back in the
        // same place.
        at->component = nullptr;
        ticksDirty_ = true;
    }
}

void Runtime::AwakeAndEnable(Component* c) {
    // Awake runs once, even on a component that is switched off. It may destroy or disable the
    // component or its object, so the conditions for OnEnable are tested after it.
    if (!c->awakened_) {
        c->awakened_ = true;
        c->Awake();
    }
    if (c->destroyed_ || !c->enabled_ || c->enableNotified_ || !c->owner_->ActiveInHierarchy()) {
        return;
    }
    // Pairs each OnEnable with one OnDisable, and is set before the call so that a nested
    // activation does not repeat it.
    c->enableNotified_ = true;
    // Enabling ends a rest, and a component already started goes back to its tick lists.
    if (c->ticksResting_) {
        c->ticksResting_ = false;
        RefreshTicking(c);
    }
    c->OnEnable();
    // Switched off and on before its Start, a component may be listed twice; RunStarts skips the
    // second entry because started_ is set by then.
    if (!c->started_) {
        pendingStart_.push_back(c);
    }
}

void Runtime::DisableIfEnabled(Component* c) {
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
}

// Wakes an object's own components before its children, so a parent's Awake comes first. Calling
// it on a tree that is partly awake is harmless, as the flags in AwakeAndEnable skip what was
// done.
void Runtime::Activate(GameObject* object) {
    if (!object->ActiveInHierarchy() || object->destroyed_) {
        return;
    }
    // Components added by these calls are activated by their own AddComponent.
    const size_t count = object->components_.size();
    for (size_t i = 0; i < count && i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // Asked for each component, as an earlier one's Awake may have switched the object off.
        if (!c->destroyed_ && object->ActiveInHierarchy()) {
            AwakeAndEnable(c);
        }
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        Activate(object->children_[i].get());
    }
}

void Runtime::Deactivate(GameObject* object) {
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // Asked for each component, so if an OnDisable switches the object back on, the rest stay
        // enabled.
        if (!object->ActiveInHierarchy()) {
            DisableIfEnabled(c);
        }
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        Deactivate(object->children_[i].get());
    }
}

// The object lives on until a flush, so pointers to it hold for the rest of the tick. The first
// request wins: a second is ignored even with a shorter delay, and a negative delay counts as
// zero.
void Runtime::QueueDestroy(GameObject* object, float delay) {
    if (object->destroyQueued_) {
        return;
    }
    object->destroyQueued_ = true;
    destroyQueue_.push_back({object, Time::Now() + static_cast<double>(std::max(0.0f, delay))});
}

void Runtime::FlushDestroys() {
    const double now = Time::Now();
    for (size_t i = 0; i < destroyQueue_.size();) {
        if (destroyQueue_[i].due > now) {
            ++i;
            continue;
        }
        GameObject* object = destroyQueue_[i].object;
        // Taken out before the teardown, whose hooks may change the queue.
        destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(i));
        TearDown(object);
        i = 0;  // the teardown removed entries of the object's subtree
    }
}

// Runs the last hooks for a whole subtree, children first, without freeing anything, so hooks can
// still reach the objects around them. Within one object each OnDisable comes before the first
// OnDestroy.
void Runtime::MarkDestroyed(GameObject* object) {
    for (auto& child : object->children_) {
        MarkDestroyed(child.get());
    }
    for (auto& c : object->components_) {
        DisableIfEnabled(c.get());
    }
    for (auto& c : object->components_) {
        // A component that never had Awake gets no OnDestroy either.
        if (c->awakened_ && !c->destroyed_) {
            c->OnDestroy();
        }
        c->destroyed_ = true;
        Unregister(c.get());
    }
    object->destroyed_ = true;
    // A delayed destroy of this object must not outlive it, or FlushDestroys would reach a freed
    // pointer.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](const PendingDestroy& p) { return p.object == object; }),
                        destroyQueue_.end());
    for (auto& s : systems_) {
        s->OnObjectDestroyed(object);
    }
}

void Runtime::TearDown(GameObject* object) {
    MarkDestroyed(object);
    // Parent or scene hands over ownership, and the reset frees the subtree only after all its
    // hooks have run.
    std::unique_ptr<GameObject> owned =
        object->parent_ != nullptr ? object->parent_->DetachChild(object) : object->scene_->DetachRoot(object);
    owned.reset();
}

// --- Frame loop -------------------------------------------------------------------

void Runtime::RunStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    // The size is read each step, so a component enabled by another's Start gets its own Start in
    // the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c == nullptr || c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) {
            continue;
        }
        // Set before Start, so the component joins its tick lists and a nested RunStarts does not
        // start it again.
        c->started_ = true;
        RefreshTicking(c);
        c->Start();
    }
    // Components that are switched off leave the list; OnEnable puts them back.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->started_ || !c->IsActiveAndEnabled(); }),
                        pendingStart_.end());
}

// The list may change under the walk: the calls switch components on and off, and the
// cursor follows slots put in before it. The size is read every step, as a component
// switched back on may land at the end.
void Runtime::Tick(TickList id) {
    std::vector<TickSlot>& list = ticking_[id];
    int& cursor = tickCursor_[id];
    // Put back at the end: a nested walk of the same list returns to the outer one's place, and
    // otherwise to the value that tells CompactLists no walk is running.
    const int outer = cursor;
    for (cursor = 0; cursor < static_cast<int>(list.size()); ++cursor) {
        Component* c = list[static_cast<size_t>(cursor)].component;
        // Components of an inactive object keep their slots and are passed over here.
        if (c == nullptr || !c->owner_->ActiveInHierarchy()) {
            continue;
        }
        switch (id) {
            case kUpdate:
                c->Update();
                break;
            case kFixed:
                c->FixedUpdate();
                break;
            case kLate:
                c->LateUpdate();
                break;
            case kTickLists:
                break;
        }
    }
    cursor = outer;
}

void Runtime::CompactLists() {
    // Not while a tick walks a list (a component's call may ask for a collection).
    if (tickCursor_[kUpdate] >= 0 || tickCursor_[kFixed] >= 0 || tickCursor_[kLate] >= 0) {
        return;
    }
    if (listsDirty_) {
        listsDirty_ = false;
        all_.erase(std::remove(all_.begin(), all_.end(), nullptr), all_.end());
        // Unregister finds a component by this index, so it must follow the move.
        for (size_t i = 0; i < all_.size(); ++i) {
            all_[i]->allIndex_ = static_cast<int>(i);
        }
    }
    if (ticksDirty_) {
        ticksDirty_ = false;
        for (auto& list : ticking_) {
            list.erase(std::remove_if(list.begin(), list.end(), [](const TickSlot& s) { return s.component == nullptr; }),
                       list.end());
        }
    }
}

// How many game ticks a frame of this much game time runs. Vsync jitter of a
// few percent still counts as one tick; past the cap a slow frame's ticks
// get longer rather than the frame taking ever longer to compute.
int Runtime::TicksFor(float gameDelta) {
    // With a slack of 0.1, for example, a frame of 1.05 longest ticks gives ceil(0.95), one tick,
    // and one of 1.2 gives two. A paused frame comes out as 0 and is raised to one tick of zero
    // length, so Update still runs.
    const float ticks = std::ceil(gameDelta / kLongestTick - kTickSlack);
    return std::clamp(static_cast<int>(ticks), 1, kMostTicksPerFrame);
}

void Runtime::Frame(float realDelta) {
    Time::State& t = time_;
    inFrame_ = true;
    t.frameCount++;
    t.realTime += static_cast<double>(std::max(0.0f, realDelta));
    // A long stall does not leap the game ahead. With a maximum of 0.1 s and a time scale of 0.5,
    // a stall of 0.5 s adds 0.5 s to realTime but plays 0.05 s of game time.
    const float unscaled = std::clamp(realDelta, 0.0f, t.maximumDeltaTime);
    const float delta = unscaled * t.timeScale;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = delta;
    for (auto& s : systems_) {
        s->OnFrameBegin();
    }
    RunStarts();

    // A slow frame plays as several short ticks, so what the game decides once
    // a tick (the automatic jump above all) happens as often at 20 fps as at 60.
    const int ticks = TicksFor(delta);
    // Worked out once, so rounding in the split ticks does not build up, and a frame cut short by
    // a scene load still ends at its full time.
    const double frameEnd = t.now + static_cast<double>(delta);
    for (int i = 0; i < ticks; ++i) {
        if (i > 0) {
            // Objects destroyed in one tick are gone before the next.
            FlushDestroys();
            if (!pendingLoad_.empty()) {
                break;  // the rest of the frame belongs to the scene that replaces this one
            }
        }
        GameTick(delta / static_cast<float>(ticks), unscaled / static_cast<float>(ticks));
    }
    t.now = frameEnd;
    // The ticks left their own shorter deltas here; the work at the frame's end sees the whole
    // frame's again.
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = delta;
    for (auto& s : systems_) {
        s->OnFrameEnd();
    }
    EndFrameWork();
    // Cleared only after EndFrameWork, so a LoadScene from code run by a swap is deferred instead
    // of nesting a second swap.
    inFrame_ = false;
}

void Runtime::GameTick(float delta, float unscaled) {
    Time::State& t = Time::Mutable();
    // Time short of a full step carries over. With steps of 0.02 s and ticks of 0.05 s from time
    // 0, the first tick steps at 0.02 and 0.04 and keeps 0.01; the second steps at 0.06, 0.08 and
    // 0.10.
    fixedAccumulator_ += static_cast<double>(delta);
    const double step = static_cast<double>(t.fixedDeltaTime);
    const double tickStart = t.now;
    double fixedTime = t.now - fixedAccumulator_ + static_cast<double>(delta);
    // The small tolerance lets a sum that rounding left just short of a step count as one.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        fixedTime += step;
        // Fixed steps see their own time, never past the tick's end.
        t.now = std::min(fixedTime, tickStart + static_cast<double>(delta));
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        Tick(kFixed);
        for (auto& s : systems_) {
            s->OnPhysicsStep(t.fixedDeltaTime);
        }
        t.inFixedStep = false;
        // What a step has spawned starts before the next step.
        RunStarts();
    }

    t.now = tickStart + static_cast<double>(delta);
    t.deltaTime = delta;
    t.unscaledDeltaTime = unscaled;
    RunStarts();
    Tick(kUpdate);
    // Due calls run after every Update and before LateUpdate, which therefore sees their effects.
    invokes_.RunDue(t.now);
    Tick(kLate);
}

void Runtime::EndFrameWork() {
    // Destroys come first, while their scene still stands; compaction comes last, to clear the
    // slots that both steps emptied.
    FlushDestroys();
    ProcessSceneLoads();
    CompactLists();
}

void Runtime::NotifyQuit() {
    // Components registered by these calls lie past count and are not told. Disabled ones are
    // told, unlike in NotifyFocus.
    const size_t count = all_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = all_[i];
        if (c != nullptr && c->awakened_ && !c->destroyed_) {
            c->OnApplicationQuit();
        }
    }
}

void Runtime::NotifyFocus(bool focused) {
    const size_t count = all_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = all_[i];
        if (c != nullptr && c->IsActiveAndEnabled() && c->awakened_) {
            c->OnApplicationFocus(focused);
        }
    }
}

void Runtime::CollectGarbage() {
    const long heapBefore = HeapInUse();
    long pools = invokes_.Trim();
    for (auto& s : systems_) {
        // Pools give their spare room back to malloc first, so that malloc_trim has more to return
        // to the system.
        pools += s->Trim();
    }
    CompactLists();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    const long heapAfter = HeapInUse();
    Log::Line("GC: engine pools released " + std::to_string(pools) + " bytes, heap " +
              std::to_string(heapBefore / 1024) + " KB -> " + std::to_string(heapAfter / 1024) + " KB");
}

}  // namespace arena
