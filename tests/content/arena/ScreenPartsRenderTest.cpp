#include <gtest/gtest.h>

#include "content/arena/ScreenParts.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

class ScreenPartsRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Screen::SetSize(kWidth, kHeight);
        AddCamera(glm::vec3(0.0f, 0.0f, -5.0f), glm::vec3(0.0f), glm::vec4(0.1f, 0.12f, 0.2f, 1.0f));
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    // The pixel at a canvas point (reference 1080 x 1920, origin bottom-left).
    static glm::u8vec4 At(const Bitmap& picture, glm::vec2 canvasPoint) {
        const float scale = static_cast<float>(kWidth) / 1080.0f;
        return picture.Pixel(static_cast<int>(canvasPoint.x * scale),
                             kHeight - 1 - static_cast<int>(canvasPoint.y * scale));
    }
    static float Saturation(glm::u8vec4 p) {
        const float hi = std::max({p.r, p.g, p.b}) / 255.0f;
        const float lo = std::min({p.r, p.g, p.b}) / 255.0f;
        return hi - lo;
    }

    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    GameObject* canvas = nullptr;
};

// A button shows its three states: the face darkens when pressed and, disabled, takes the one
// flat disabled look of every screen, whatever its own colour: an opaque slate face (the lip and
// background do not show through it) with muted ink; enabled again it is as before. The corners
// of its capsule stay clear.
TEST_F(ScreenPartsRender, ButtonsLookNormalPressedAndDisabled) {
    const glm::vec4 yellow(1.0f, 0.72f, 0.0f, 1.0f);
    const glm::vec4 blue(0.28f, 0.35f, 0.59f, 1.0f);
    const glm::vec4 ink(0.1f, 0.1f, 0.1f, 1.0f);
    Button* button = ScreenParts::MakeButton(canvas, "Play", {0.5f, 0.5f}, glm::vec2(0.0f), {600.0f, 200.0f},
                                             yellow, "Play", 80.0f, ink);
    Button* other = ScreenParts::MakeButton(canvas, "Other", {0.5f, 0.5f}, {0.0f, -400.0f}, {600.0f, 200.0f},
                                            blue, "Other", 80.0f, glm::vec4(1.0f));
    const glm::vec2 face{540.0f - 220.0f, 960.0f + 40.0f};  // left of the label, on the face
    const glm::vec2 otherFace = face + glm::vec2(0.0f, -400.0f);
    const glm::vec2 corner{540.0f - 296.0f, 960.0f + 96.0f};
    const Bitmap normal = Capture(kWidth, kHeight);
    const glm::u8vec4 normalFace = At(normal, face);
    EXPECT_TRUE(Near(normalFace, Bytes(yellow), 3));
    EXPECT_TRUE(Near(At(normal, corner), Bytes(glm::vec4(0.1f, 0.12f, 0.2f, 1.0f)), 3)) << "rounded corner";

    button->OnPointerDown(PointerEvent{});
    button->OnPointerInside(true);
    const glm::u8vec4 pressedFace = At(Capture(kWidth, kHeight), face);
    EXPECT_LT(pressedFace.r + pressedFace.g, normalFace.r + normalFace.g - 40) << "pressed is darker";
    button->OnPointerUp(PointerEvent{});

    button->SetInteractable(false);
    other->SetInteractable(false);
    runtime.Frame(1.0f / 60.0f);
    const Bitmap disabled = Capture(kWidth, kHeight);
    EXPECT_TRUE(Near(At(disabled, face), Bytes(ScreenParts::kDisabledFace), 2)) << "an opaque slate face";
    EXPECT_TRUE(Near(At(disabled, otherFace), Bytes(ScreenParts::kDisabledFace), 2)) << "the same for every button";
    Text* label = button->Owner()->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->DrawColor(), ScreenParts::kDisabledInk);

    button->SetInteractable(true);
    runtime.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Near(At(Capture(kWidth, kHeight), face), normalFace, 2));
    EXPECT_EQ(label->DrawColor(), ink);
}

// A sliced panel keeps its corner radius at any size: a wide and a tall panel have equally
// round corners, and their middles are filled.
TEST_F(ScreenPartsRender, SlicedPanelsKeepTheirCornersRound) {
    const glm::vec4 white(1.0f);
    ScreenParts::MakePanel(canvas, "Wide", {0.5f, 0.5f}, {0.0f, 500.0f}, {1000.0f, 200.0f}, white);
    ScreenParts::MakePanel(canvas, "Tall", {0.5f, 0.5f}, {0.0f, -300.0f}, {200.0f, 1000.0f}, white);
    const Bitmap picture = Capture(kWidth, kHeight);
    // Just inside the corner along the diagonal: clear at both, filled a little further in.
    const float in = 4.0f;
    const float deeper = ScreenParts::kCorner;
    const glm::vec2 wideCorner{40.0f, 1460.0f + 100.0f};
    const glm::vec2 tallCorner{440.0f, 660.0f - 500.0f + 1000.0f};
    for (const glm::vec2 c : {wideCorner, tallCorner}) {
        EXPECT_LT(At(picture, c + glm::vec2(in, -in)).r, 60) << c.x << "," << c.y;
        EXPECT_GT(At(picture, c + glm::vec2(deeper, -deeper)).r, 240) << c.x << "," << c.y;
    }
    EXPECT_GT(At(picture, {540.0f, 1460.0f}).r, 240);
    EXPECT_GT(At(picture, {540.0f, 660.0f}).r, 240);
}

}  // namespace
}  // namespace arena
