#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace arena {

class CanvasGroup;
class Graphic;

// The base of the touchable widgets: an interactable flag and a visual state
// (normal, pressed, disabled) shown by tinting a target graphic or by sending
// triggers to the Animator on the same object. A widget is interactable when
// its flag is set, every canvas group above allows it and it is active and enabled.
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint, Animation };
    enum class State { Normal, Pressed, Disabled };
    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float disabledGreyness = 0.0f;  // 0..1: how far a disabled target turns grey
    };
    struct AnimationTriggers {
        std::string normalTrigger = "Normal";
        std::string pressedTrigger = "Pressed";
        std::string disabledTrigger = "Disabled";
    };

    Transition transition = Transition::ColorTint;
    Graphic* targetGraphic = nullptr;  // the graphic on the same object when left null
    ColorBlock colors;
    AnimationTriggers animationTriggers;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    State CurrentState() const { return state_; }
    bool IsPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes it is not told about (canvas groups' flags). While nothing draws the
    // interface, a tint waits for the first drawn frame, which shows what it would have.
    void LateUpdate() override;

    unsigned PointerCapabilities() const override { return kPress; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerInside(bool inside) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void RefreshState(bool force = false);

private:
    void ApplyTransition();
    bool GroupsAllow() const;

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    State state_ = State::Normal;
    // The canvas groups above, looked up again only when the hierarchy or the set of groups
    // changed: finding them is most of what a per-frame refresh would cost.
    mutable std::vector<const CanvasGroup*> groups_;
    mutable uint64_t groupsGeneration_ = ~uint64_t{0};
    const bool* drawn_ = nullptr;  // the run's Canvas drawn flag, once enabled
};

}  // namespace arena
