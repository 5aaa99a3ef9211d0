/*
 * Turns changes on a component into requests to the runtime. Enabling, disabling and resting set
 * flags here, then have the tick lists refreshed and the matching hooks sent; delayed calls go to
 * the runtime's scheduler, keyed by component and name. With no current runtime, scheduling does
 * nothing and the pending queries answer false.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace arena {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (runtime_ != nullptr) {
        runtime_->RefreshTicking(this);
    }
    Runtime* rt = Runtime::Current();
    // The flag and tick lists have changed by now even on an inactive object; the hooks go only to
    // an awakened component on an active one.
    if (rt == nullptr || owner_ == nullptr || destroyed_ || !owner_->ActiveInHierarchy() || !awakened_) {
        return;
    }
    if (enabled) {
        rt->AwakeAndEnable(this);
    } else {
        rt->DisableIfEnabled(this);
    }
}

void Component::SetTicksResting(bool resting) {
    ticksResting_ = resting;
    if (runtime_ != nullptr) {
        runtime_->RefreshTicking(this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

void Component::Schedule(std::string_view name, float delay, float rate, Method method) {
    if (Runtime* rt = Runtime::Current(); rt != nullptr && !destroyed_) {
        // The due time is absolute: at game time 10 a delay of 2.5 gives 12.5.
        rt->Invokes().Add(this, name, Time::Now() + static_cast<double>(delay), rate, method, nullptr);
    }
}

void Component::InvokeCall(std::string_view name, float delay, std::function<void()> call) {
    if (Runtime* rt = Runtime::Current(); rt != nullptr && !destroyed_) {
        // Rate -1 marks a single call; the null method makes RunDue use the callable.
        rt->Invokes().Add(this, name, Time::Now() + static_cast<double>(delay), -1.0f, nullptr, std::move(call));
    }
}

void Component::CancelInvoke(std::string_view name) {
    if (Runtime* rt = Runtime::Current()) {
        rt->Invokes().Cancel(this, name);
    }
}

void Component::CancelInvoke() {
    if (Runtime* rt = Runtime::Current()) {
        rt->Invokes().CancelAll(this);
    }
}

bool Component::IsInvoking(std::string_view name) const {
    Runtime* rt = Runtime::Current();
    return rt != nullptr && rt->Invokes().IsPending(this, name);
}

bool Component::IsInvoking() const {
    Runtime* rt = Runtime::Current();
    return rt != nullptr && rt->Invokes().IsPending(this);
}

}  // namespace arena
