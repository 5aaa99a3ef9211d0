/*
 * Builds a toggle row with a track, a knob and a label, then checks that the look component copies
 * the toggle's state to all three. The state is set on the toggle, one frame runs, and colour,
 * positions and text are read back.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleLook.h"

namespace arena {
namespace {

// The switch shows the toggle's state at a glance, from the start and after every change,
// whether a tap or the game set it (the privacy screen sets it from the stored consent).
TEST(ToggleLook, TheSwitchShowsOnAndOffAtAGlance) {
    Runtime rt;
    GameObject* row = GameObject::Create("Row");
    auto* toggle = row->AddComponent<Toggle>();
    GameObject* trackObject = GameObject::Create("Track", row);
    auto* track = trackObject->AddComponent<Image>();
    GameObject* knob = GameObject::Create("Knob", trackObject);
    knob->AddComponent<Image>();
    auto* label = GameObject::Create("State", trackObject)->AddComponent<Text>();
    auto* look = row->AddComponent<ToggleLook>();
    look->track = track;
    look->knob = RectTransform::Ensure(knob);
    look->label = label;
    look->onText = "On";
    look->offText = "Off";
    look->knobTravel = 40.0f;
    look->labelTravel = 30.0f;
    rt.Frame(1.0f / 60.0f);

    struct Case {
        bool on;
        glm::vec4 track;
        float knobX;
        const char* text;
        float labelX;
    };
    // The knob and label move to opposite sides, so they do not overlap: on puts them at +40 and
    // -30, off at -40 and +30. Returning to off shows that nothing sticks from the on state.
    const Case cases[] = {{false, look->trackOff, -40.0f, "Off", 30.0f},
                          {true, look->trackOn, 40.0f, "On", -30.0f},
                          {false, look->trackOff, -40.0f, "Off", 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        // No listener is told of this change, so the look has to pick it up from the toggle during
        // the frame.
        toggle->SetIsOnWithoutNotify(c.on);
        rt.Frame(1.0f / 60.0f);
        EXPECT_EQ(track->color, c.track);
        EXPECT_EQ(look->knob->anchoredPosition.x, c.knobX);
        EXPECT_EQ(label->GetText(), c.text);
        EXPECT_EQ(label->Rect()->anchoredPosition.x, c.labelX);
    }
    // If the two colours were equal, the track checks above would pass without showing anything.
    EXPECT_NE(look->trackOn, look->trackOff) << "on and off differ in colour";
}

}  // namespace
}  // namespace arena
