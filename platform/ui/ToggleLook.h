#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Image;
class RectTransform;
class Text;
class Toggle;

// Shows a toggle's state at a glance, as a switch: the track takes its on or off colour, the
// knob slides to the track's right end when on and its left end when off, and the state label
// reads onText or offText in its colour (and may move to the side the knob left). Follows the toggle every frame, however it was set.
class ToggleLook : public Component {
public:
    Toggle* toggle = nullptr;  // the toggle followed; the one on this object when null
    Image* track = nullptr;
    RectTransform* knob = nullptr;  // a child of the track, anchored at its middle
    Text* label = nullptr;
    glm::vec4 trackOn{0.36f, 0.78f, 0.47f, 1.0f};
    glm::vec4 trackOff{0.35f, 0.37f, 0.46f, 1.0f};
    glm::vec4 labelOn{1.0f};
    glm::vec4 labelOff{1.0f};
    std::string onText = "On";
    std::string offText = "Off";
    float knobTravel = 0.0f;   // canvas units from the track's middle to either end position
    float labelTravel = 0.0f;  // the label moves this far the other way, to the free side

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool on);

    int shown_ = -1;  // the state on display: -1 none yet, 0 off, 1 on
};

}  // namespace arena
