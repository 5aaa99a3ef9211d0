#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace arena {

class GameObject;
class Collider;
class Runtime;

// A behaviour attached to a GameObject, which owns it. The engine calls the
// lifecycle hooks below; game code never calls them itself. Override them in
// a public section (the object inspects them to decide which ticks to run).
//
// Order: Awake (when the object is first active), OnEnable, Start (before the
// first tick), FixedUpdate / Update / LateUpdate while enabled on an active
// object, OnDisable, OnDestroy. Trigger entries, quit and focus as reported.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component belongs to.
    GameObject* Owner() const { return owner_; }

    // The enabled flag: gates ticks; switching it on an active object calls OnEnable/OnDisable.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // A component with nothing to do until something calls on it may leave the frame's ticks
    // while it waits, staying enabled (no OnDisable). Waking puts it back in its place: a
    // tick under way still reaches it if its turn has not come. OnEnable wakes it too.
    void RestTicks() { SetTicksResting(true); }
    void WakeTicks() {
        if (ticksResting_) {
            SetTicksResting(false);
        }
    }
    bool TicksResting() const { return ticksResting_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Another collider entered one of this object's trigger volumes (once per entry).
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

    // Delayed and repeating calls of one of this component's operations, by
    // name, counted in game time. The name is copied (at most 47 characters).
    template <class T>
    void Invoke(std::string_view name, float delay, void (T::*method)());
    template <class T>
    void InvokeRepeating(std::string_view name, float delay, float rate, void (T::*method)());
    // The same with any callable; it may allocate, so per-frame paths use the forms above.
    void InvokeCall(std::string_view name, float delay, std::function<void()> call);
    // Cancels the pending calls of one name, or all of this component's.
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class InvokeScheduler;
    using Method = void (Component::*)();
    void Schedule(std::string_view name, float delay, float rate, Method method);
    void SetTicksResting(bool resting);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool ticksResting_ = false;
    bool ticking_ = false;  // in the runtime's tick lists of its mask: started, enabled, not resting
    unsigned tickMask_ = 0;
    int allIndex_ = -1;           // slot in the runtime's list of every component
    uint64_t order_ = 0;          // registration order, the order the ticks run in
    Runtime* runtime_ = nullptr;  // the runtime it is registered with
    int pendingCalls_ = 0;        // its delayed calls in the runtime's scheduler
};

template <class T>
void Component::Invoke(std::string_view name, float delay, void (T::*method)()) {
    Schedule(name, delay, -1.0f, static_cast<Method>(method));
}

template <class T>
void Component::InvokeRepeating(std::string_view name, float delay, float rate, void (T::*method)()) {
    Schedule(name, delay, rate, static_cast<Method>(method));
}

}  // namespace arena
