#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncLoad.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/RuntimeState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace arena {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// The engine's runtime: the scenes, the components' lifecycle, delayed calls,
// the engine systems and the frame loop. One runtime is current at a time;
// components reach it through Current(). It owns everything it creates.
class Runtime {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneLoadedHook = std::function<void(const Scene&, LoadSceneMode)>;

    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The live runtime (the most recently created one that still exists).
    static Runtime* Current() { return current_; }

    // --- State ----------------------------------------------------------------
    // The engine's state blocks of this run (time, random sequence, screen, settings, ...);
    // a new runtime starts with fresh ones.
    RuntimeState& State() { return state_; }
    // The current runtime's blocks, or the detached store while no runtime exists.
    static RuntimeState& CurrentState() {
        Runtime* rt = current_;
        return rt != nullptr ? rt->state_ : RuntimeState::Detached();
    }

    // --- Scenes -----------------------------------------------------------
    // Registers a scene by name; build indices follow the order of registration.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    int SceneBuildIndex(const std::string& name) const;
    // Loads a scene as the only one: inside a frame it happens at the end of
    // that frame, outside at once. Objects kept with DontDestroyOnLoad stay.
    void LoadScene(const std::string& name);
    // Starts an asynchronous single-scene load; it takes at least one frame
    // and completes at the end of the first frame in which activation is allowed.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // The scene-loaded hooks; Add returns a handle for Remove.
    int AddSceneLoadedHook(SceneLoadedHook hook);
    void RemoveSceneLoadedHook(int handle);
    Scene* ActiveScene() const { return active_.get(); }
    Scene* PersistentScene() const { return persistent_.get(); }
    // Finds a root object (or a path) in the active scene, then among kept objects.
    GameObject* Find(const std::string& path) const;

    // --- Systems ----------------------------------------------------------
    // Adds an engine system; the runtime owns it and drives it every frame.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system);
    template <class T>
    T* GetSystem() const;
    // The current runtime's system of type T, or null (no runtime, or none added).
    template <class T>
    static T* CurrentSystem() {
        Runtime* rt = current_;
        return rt != nullptr ? rt->GetSystem<T>() : nullptr;
    }

    // --- Frame loop ---------------------------------------------------------
    // Runs one frame that covered realDelta seconds of real time: its game
    // time is played as ticks of at most kLongestTick each, then drawn once.
    void Frame(float realDelta);
    static constexpr float kLongestTick = 1.0f / 60.0f;
    static constexpr float kTickSlack = 0.05f;  // a frame this much longer still plays as one tick
    static constexpr int kMostTicksPerFrame = 24;
    static int TicksFor(float gameDelta);
    // Asks the front end to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Tells every awake component that the application quits, or gained or lost focus.
    void NotifyQuit();
    void NotifyFocus(bool focused);
    // A full memory collection: trims the pools of the engine and the allocator; logs what was freed.
    void CollectGarbage();

    InvokeScheduler& Invokes() { return invokes_; }

    // --- Building (used by GameObject, Prefab and scene loads) ---------------
    void BeginBuild();
    void EndBuild(GameObject* root);
    bool Building() const { return buildDepth_ > 0; }
    Scene* TargetScene() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Time;
    enum TickList { kUpdate = 0, kFixed = 1, kLate = 2, kTickLists = 3 };
    // A slot of a tick list. A component leaving the list leaves its slot empty until the
    // frame's end, with its order kept, so the lists stay sorted while a tick walks them.
    struct TickSlot {
        uint64_t order;
        Component* component;
    };
    static bool SlotBefore(const TickSlot& slot, uint64_t order) { return slot.order < order; }

    void Register(Component* component);
    void Unregister(Component* component);
    // Puts a component into its tick lists or takes it out, after its started, enabled or
    // destroyed flag changed.
    void RefreshTicking(Component* component);
    void AddTicking(TickList id, Component* component);
    void RemoveTicking(TickList id, Component* component);
    void Activate(GameObject* object);
    void Deactivate(GameObject* object);
    void AwakeAndEnable(Component* component);
    void DisableIfEnabled(Component* component);
    void MarkDestroyed(GameObject* object);
    void QueueDestroy(GameObject* object, float delay);
    void FlushDestroys();
    void TearDown(GameObject* object);
    void RunStarts();
    void GameTick(float delta, float unscaled);
    void Tick(TickList list);
    void CompactLists();
    void ProcessSceneLoads();
    void SwapScene(const std::string& name);
    void EndFrameWork();

    struct Registered {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingDestroy {
        GameObject* object;
        double due;
    };

    static inline Runtime* current_ = nullptr;
    // Makes rt (or none) the current runtime, its clock the one Time reads.
    static void MakeCurrent(Runtime* rt) {
        current_ = rt;
        Time::current_ = rt != nullptr ? &rt->time_ : nullptr;
    }

    // First member: the blocks outlive the scenes and systems torn down before them.
    RuntimeState state_;
    Time::State time_;
    std::vector<Registered> scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    int buildDepth_ = 0;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::vector<std::pair<int, SceneLoadedHook>> hooks_;
    int nextHook_ = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // Every registered component, for quit and focus notices.
    std::vector<Component*> all_;
    // The started, enabled components of each tick, in registration order; resting ones
    // (most of the floor's tiles) are not walked at all.
    std::vector<TickSlot> ticking_[kTickLists];
    int tickCursor_[kTickLists] = {-1, -1, -1};  // the slot a tick is at, -1 between ticks
    uint64_t nextOrder_ = 0;
    std::vector<Component*> pendingStart_;
    bool listsDirty_ = false;  // all_ has empty slots
    bool ticksDirty_ = false;  // a tick list has empty slots
    std::vector<PendingDestroy> destroyQueue_;
    InvokeScheduler invokes_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

template <class T>
T* Runtime::AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
}

template <class T>
T* Runtime::GetSystem() const {
    for (const auto& s : systems_) {
        if (auto* typed = dynamic_cast<T*>(s.get())) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace arena
