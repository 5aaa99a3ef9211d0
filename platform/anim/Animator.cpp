/*
 * Runs state machines over animation clips, one per layer, with the layers advanced in index
 * order. Within a layer a set trigger may switch state first; then time moves, the pose is
 * sampled, the clip's events fire, and a crossed exit time may carry leftover time into the next
 * state. Play, Rebind and the transitions switch state through Enter, which bumps generation_ so
 * that a walk over events notices a switch made by an event. Triggers belong to the animator, not
 * to a layer, so one used up by an earlier layer is gone for later ones.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace arena {
namespace {

// CurrentStateName returns a reference, so its answer for a layer without a state must outlive the
// call.
const std::string kNoState;

// Wrapped playback covers at most this many loops per frame: a tiny looping
// clip under a long frame must not spin.
constexpr int kMaxLoopsPerAdvance = 64;
// Exit-time transitions may chain through short states within one frame, up to this many.
constexpr int kMaxTransitionsPerAdvance = 8;

}  // namespace

int Animator::AddLayer() {
    layers_.emplace_back();
    return static_cast<int>(layers_.size()) - 1;
}

int Animator::FindState(const Layer& layer, std::string_view name) const {
    for (size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::AddState(const std::string& name, AnimationClip clip, int layer) {
    if (layer < 0 || layer >= LayerCount()) {
        Log::Line("ANIM state " + name + " added to missing layer " + std::to_string(layer) +
                  "; put on layer 0");
        layer = 0;
    }
    Layer& l = layers_[static_cast<size_t>(layer)];
    // Replacing only the clip keeps the state's index, which the transitions, the default and the
    // current state refer to.
    if (const int existing = FindState(l, name); existing >= 0) {
        l.states[static_cast<size_t>(existing)].clip = std::move(clip);
        return;
    }
    l.states.push_back({name, std::move(clip)});
    const int index = static_cast<int>(l.states.size()) - 1;
    if (l.defaultState < 0) {
        l.defaultState = index;
    }
    // The layer's first state starts without Enter, so its pose is not applied until the next
    // advance.
    if (l.current < 0) {
        l.current = index;
        l.time = 0.0f;
        l.fresh = true;
    }
}

void Animator::SetDefaultState(const std::string& name, int layer) {
    if (layer >= 0 && layer < LayerCount()) {
        Layer& l = layers_[static_cast<size_t>(layer)];
        if (const int s = FindState(l, name); s >= 0) {
            l.defaultState = s;
            return;
        }
    }
    Log::Line("ANIM no state " + name + " on layer " + std::to_string(layer) +
              " to be the default");
}

void Animator::AddTransition(const std::string& from, const std::string& to,
                             const std::string& trigger) {
    // Transitions store state indices of their own layer, so both states must already exist; the
    // first layer holding both names gets the transition.
    for (Layer& l : layers_) {
        const int f = FindState(l, from);
        const int t = FindState(l, to);
        if (f >= 0 && t >= 0) {
            Transition tr;
            tr.from = f;
            tr.to = t;
            tr.trigger = trigger;
            l.transitions.push_back(tr);
            return;
        }
    }
    Log::Line("ANIM transition " + from + " -> " + to + " needs both states on one layer; ignored");
}

void Animator::AddAnyStateTransition(const std::string& to, const std::string& trigger,
                                     bool canTransitionToSelf) {
    for (Layer& l : layers_) {
        if (const int t = FindState(l, to); t >= 0) {
            Transition tr;
            // Leaving from at -1 is what marks the transition as valid from any state.
            tr.to = t;
            tr.trigger = trigger;
            tr.toSelf = canTransitionToSelf;
            l.transitions.push_back(tr);
            return;
        }
    }
    Log::Line("ANIM transition to missing state " + to + "; ignored");
}

void Animator::AddExitTransition(const std::string& from, const std::string& to, float exitTime) {
    for (Layer& l : layers_) {
        const int f = FindState(l, from);
        const int t = FindState(l, to);
        if (f >= 0 && t >= 0) {
            Transition tr;
            tr.from = f;
            tr.to = t;
            tr.hasExitTime = true;
            // An exit time of 0 counts as crossed on every check, so the state is left on its
            // first advance.
            tr.exitTime = std::max(0.0f, exitTime);
            l.transitions.push_back(tr);
            return;
        }
    }
    Log::Line("ANIM exit transition " + from + " -> " + to +
              " needs both states on one layer; ignored");
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    for (int i = 0; i < LayerCount(); ++i) {
        if (layer >= 0 && i != layer) {
            continue;
        }
        const Layer& l = layers_[static_cast<size_t>(i)];
        if (const int s = FindState(l, name); s >= 0) {
            const float length = l.states[static_cast<size_t>(s)].clip.Length();
            // The fraction is turned into seconds: 0.5 of a 2 s clip starts at 1 s. Values above 1
            // are kept, and ClipTime wraps or clamps them when sampling.
            Enter(i, s, std::max(0.0f, normalizedTime) * length, true);
            return;
        }
    }
    Log::Line("ANIM " + (Owner() != nullptr ? Owner()->Name() : std::string("?")) +
              " has no state " + std::string(name) + "; Play ignored");
}

// The counter goes up even when the same state is entered again, since its time has still been
// reset. Transitions pass applyPose as false and leave sampling to AdvanceLayer, which does it
// after moving the time.
void Animator::Enter(int layer, int state, float time, bool applyPose) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    l.current = state;
    l.time = time;
    l.fresh = true;
    ++generation_;
    if (applyPose) {
        ApplyPose(layer);
    }
}

void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger twice before it is used counts once. It stays set across frames until a
    // transition takes it, or until it is reset or Rebind clears it.
    if (!IsTriggerSet(name)) {
        triggers_.emplace_back(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::TakeTrigger(const std::string& trigger) {
    if (trigger.empty()) {
        return true;
    }
    if (!IsTriggerSet(trigger)) {
        return false;
    }
    ResetTrigger(trigger);
    return true;
}

void Animator::Rebind() {
    // Triggers go first, so none left from before can pull a layer out of its default state on the
    // next advance.
    triggers_.clear();
    for (int i = 0; i < LayerCount(); ++i) {
        if (layers_[static_cast<size_t>(i)].defaultState >= 0) {
            Enter(i, layers_[static_cast<size_t>(i)].defaultState, 0.0f, true);
        }
    }
}

bool Animator::HasState(std::string_view name, int layer) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if ((layer < 0 || i == layer) && FindState(layers_[static_cast<size_t>(i)], name) >= 0) {
            return true;
        }
    }
    return false;
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].current < 0) {
        return kNoState;
    }
    const Layer& l = layers_[static_cast<size_t>(layer)];
    return l.states[static_cast<size_t>(l.current)].name;
}

bool Animator::IsInState(std::string_view name, int layer) const {
    return CurrentStateName(layer) == name;
}

float Animator::StateTime(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].time : 0.0f;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].current < 0) {
        return 0.0f;
    }
    const Layer& l = layers_[static_cast<size_t>(layer)];
    const float length = l.states[static_cast<size_t>(l.current)].clip.Length();
    return length > 0.0f ? l.time / length : 1.0f;
}

// Needs a current state. Layer time grows without limit, so it is mapped into the clip here: at 5
// s, a 2 s clip samples 1 s if it loops and 2 s if not. The zero-length case returns early because
// fmod by 0 gives NaN.
float Animator::ClipTime(const Layer& l) const {
    const AnimationClip& clip = l.states[static_cast<size_t>(l.current)].clip;
    const float length = clip.Length();
    if (length <= 0.0f) {
        return 0.0f;
    }
    return clip.Loop() ? std::fmod(l.time, length) : std::min(l.time, length);
}

void Animator::ApplyPose(int layer) const {
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.current >= 0) {
        l.states[static_cast<size_t>(l.current)].clip.Sample(ClipTime(l));
    }
}

// Takes at most one transition per call; within a pass, the one added first wins.
bool Animator::TryTriggerTransitions(int layer) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    // Any-state transitions come first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : l.transitions) {
            const bool fromHere = pass == 0 ? t.from < 0 : t.from == l.current;
            if (!fromHere || t.hasExitTime || t.trigger.empty() || !IsTriggerSet(t.trigger)) {
                continue;
            }
            // Skipped before the trigger is taken, so the trigger stays set and can still fire
            // once another state is current.
            if (t.from < 0 && !t.toSelf && t.to == l.current) {
                continue;
            }
            TakeTrigger(t.trigger);
            Enter(layer, t.to, 0.0f, false);
            return true;
        }
    }
    return false;
}

bool Animator::TryExitTransition(int layer, float previousTime) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    const float length = l.states[static_cast<size_t>(l.current)].clip.Length();
    for (const Transition& t : l.transitions) {
        if (t.from != l.current || !t.hasExitTime) {
            continue;
        }
        const float threshold = t.exitTime * length;
        // Only the step that passes the threshold counts. With exitTime 0.75 on a 2 s clip the
        // threshold is 1.5 s: moving from 1.4 to 1.6 crosses it, moving from 1.6 to 1.8 does not,
        // so a trigger set after the crossing comes too late. Time is not wrapped, so an exitTime
        // of 2 on a looping clip means after two loops.
        const bool crossed = l.time >= threshold && (previousTime < threshold || threshold <= 0.0f);
        if (!crossed || (!t.trigger.empty() && !IsTriggerSet(t.trigger))) {
            continue;
        }
        TakeTrigger(t.trigger);
        // Must be read before Enter, which resets the layer's time.
        const float overshoot = l.time - threshold;
        Enter(layer, t.to, 0.0f, false);
        l.time = overshoot;  // the rest of the frame is played in the next state
        return true;
    }
    return false;
}

void Animator::AdvanceLayer(int layer, float seconds) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.current < 0) {
        return;
    }
    TryTriggerTransitions(layer);
    float step = seconds;
    for (int hop = 0; hop <= kMaxTransitionsPerAdvance; ++hop) {
        // Taken after the trigger transition and again on each hop, so only a switch made by an
        // event shows up as a change.
        const unsigned generation = generation_;
        const bool fresh = l.fresh;
        const float previous = l.time;
        l.time += step;
        // Cleared before events fire; if an event enters a state, Enter sets it again and that
        // must survive.
        l.fresh = false;
        // The pose comes before the events, so a pose applied by an event that calls Play is not
        // overwritten by the old state's.
        ApplyPose(layer);
        const AnimationClip& clip = l.states[static_cast<size_t>(l.current)].clip;
        const auto changed = [&] { return generation_ != generation; };
        const float length = clip.Length();
        if (!clip.Loop() || length <= 0.0f) {
            // Both ends are held to the clip's length: a step from 1.9 to 2.1 on a 2 s clip covers
            // 1.9 to 2, and later steps cover an empty range.
            clip.FireEvents(std::min(previous, length), std::min(l.time, length), fresh, changed);
        } else {
            // The step is cut at each loop end. On a 2 s clip, 3 s played from 1.5 covers 1.5 to
            // 2, then 0 to 2, then 0 to 0.5. Reaching the loop limit drops the remaining events,
            // but time and pose have already moved the full step.
            float from = std::fmod(previous, length);
            float left = l.time - previous;
            bool include = fresh;
            for (int loops = 0; loops < kMaxLoopsPerAdvance && !changed(); ++loops) {
                if (from + left <= length) {
                    clip.FireEvents(from, from + left, include, changed);
                    break;
                }
                clip.FireEvents(from, length, include, changed);
                left -= length - from;
                from = 0.0f;
                // After a wrap the start of the clip is new ground, so events at time 0 are due
                // again.
                include = true;
            }
        }
        if (changed()) {
            return;  // an event started another state; it has applied its own pose
        }
        if (!TryExitTransition(layer, previous)) {
            return;
        }
        // Play the overshoot into the new state.
        step = l.time;
        // The next hop adds the overshoot back from 0, so the new state's early events and its own
        // exit time are seen within the same frame.
        l.time = 0.0f;
    }
}

void Animator::Advance(float seconds) {
    for (int i = 0; i < LayerCount(); ++i) {
        // Negative time becomes 0, so clips never run backwards. A step of 0 still takes triggers
        // and samples the pose.
        AdvanceLayer(i, std::max(0.0f, seconds));
    }
}

void Animator::Update() {
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Advance(dt * speed);
}

}  // namespace arena
