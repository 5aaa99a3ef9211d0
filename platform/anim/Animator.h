#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace arena {

// An animation controller: layers of named states, each playing a clip, with
// transitions on triggers (from one state or from any state) and on exit time
// (when a state has played a given fraction of its clip). It advances in its
// frame tick by the game's frame delta times speed, so a disabled animator,
// or one on an inactive object, is frozen where it is. Transitions are
// instant (no blending). It owns its clips. The first state added to a layer
// is that layer's default state; a layer whose state has ended holds its last pose.
class Animator : public Component {
public:
    float speed = 1.0f;
    bool useUnscaledTime = false;  // advance with real time (menus while the game is paused)

    // --- Building -------------------------------------------------------------
    // Layer 0 always exists; returns the new layer's index. Later layers apply after earlier ones.
    int AddLayer();
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // Adds a state playing clip to layer.
    void AddState(const std::string& name, AnimationClip clip, int layer = 0);
    void SetDefaultState(const std::string& name, int layer = 0);
    // From state from to state to when trigger is set (the trigger is used up).
    void AddTransition(const std::string& from, const std::string& to, const std::string& trigger);
    // From whatever state holds the layer of to, when trigger is set; checked before the current
    // state's own.
    void AddAnyStateTransition(const std::string& to, const std::string& trigger,
                               bool canTransitionToSelf = true);
    // From state from to state to once from has played exitTime of its clip (1 = its end).
    void AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1.0f);

    // --- Playing --------------------------------------------------------------
    // Restarts state name at normalizedTime on the first layer holding it (or
    // on the given layer) and applies its pose at once. An unknown state is logged and ignored.
    void Play(std::string_view name, int layer = -1, float normalizedTime = 0.0f);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Every layer back to its default state at its start, triggers cleared, pose applied.
    void Rebind();

    bool HasState(std::string_view name, int layer = -1) const;
    // The current state's name on a layer ("" when the layer has none).
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const;
    // Seconds played of the current state, and that over the clip's length:
    // it keeps growing past 1 (a looping clip's whole part counts the loops; a clip of length 0
    // reports 1).
    float StateTime(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;

    // Moves every layer on by seconds (the frame tick calls it with the frame delta).
    void Advance(float seconds);
    void Update() override;

private:
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        std::string trigger;  // empty: none needed
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool toSelf = true;
    };
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultState = -1;
        int current = -1;
        float time = 0.0f;
        bool fresh = true;  // entered and not yet advanced: events at time 0 still due
    };
    int FindState(const Layer& layer, std::string_view name) const;
    void Enter(int layer, int state, float time, bool applyPose);
    bool TakeTrigger(const std::string& trigger);
    bool TryTriggerTransitions(int layer);
    bool TryExitTransition(int layer, float previousTime);
    void AdvanceLayer(int layer, float seconds);
    void ApplyPose(int layer) const;
    float ClipTime(const Layer& layer) const;

    std::vector<Layer> layers_ = std::vector<Layer>(1);
    std::vector<std::string> triggers_;
    unsigned generation_ =
        0;  // bumped on every state entry: events that change state stop the walk
};

}  // namespace arena
