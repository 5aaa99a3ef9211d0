#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

class CanvasLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        canvasObject = GameObject::Create("canvas");
        RectTransform::Ensure(canvasObject);
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
    }

    RectTransform* Child(GameObject* parent, const char* name) {
        return RectTransform::Ensure(GameObject::Create(name, parent));
    }

    Runtime rt;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasLayoutTest, ScaleFactorFollowsTheScreenAndTheMatchFactor) {
    struct Case {
        int width, height;
        float match, scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 0.5f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {1536, 2048, 0.0f, 1536.0f / 1080.0f},
        {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * (2048.0f / 1920.0f))},
        {1536, 2048, 1.0f, 2048.0f / 1920.0f},
        {720, 1280, 0.0f, 2.0f / 3.0f},
        {720, 1280, 0.5f, 2.0f / 3.0f},
        {720, 1280, 1.0f, 2.0f / 3.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas always spans the screen, in reference units.
        EXPECT_NEAR(canvas->CanvasSize().x * c.scale, static_cast<float>(c.width), 0.05f);
        EXPECT_NEAR(canvas->CanvasSize().y * c.scale, static_cast<float>(c.height), 0.05f);
    }
}

TEST_F(CanvasLayoutTest, AnchorsPivotAndOffsetsGiveTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;  // in canvas units on a 1080 x 1920 canvas
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {440, 910, 200, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {10, 20, 200, 100}},
        {"upper-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {200, 100},
         {870, 1800, 200, 100}},
        {"pivot moves the box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {540, 860, 200, 100}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {50, 100, 980, 1720}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 1770, 1080, 150}},
        {"bottom half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 960}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Child(canvasObject, c.what);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        ExpectRect(rt->CanvasRect(), c.want, c.what);
    }
}

TEST_F(CanvasLayoutTest, NestedRectanglesScaleAndConvertToScreenPixels) {
    Screen::SetSize(720, 1280);  // scale 2/3
    RectTransform* panel = Child(canvasObject, "panel");
    panel->Place({0, 0}, {100, 100}, {600, 300});
    RectTransform* inset = Child(panel->Owner(), "inset");
    inset->Stretch(10, 20, 30, 40);
    ExpectRect(inset->CanvasRect(), {110, 120, 560, 240}, "inset in canvas units");
    ExpectRect(inset->ScreenRect(), {110 * 2 / 3.0f, 80, 560 * 2 / 3.0f, 160}, "inset in pixels");

    // The object's scale works around the pivot, and children follow it.
    panel->Owner()->SetLocalScale({0.5f, 2.0f, 1.0f});
    ExpectRect(panel->CanvasRect(), {100, 100, 300, 600}, "scaled panel");
    ExpectRect(inset->CanvasRect(), {105, 140, 280, 480}, "child of scaled panel");
    EXPECT_TRUE(inset->ContainsScreenPoint(inset->ScreenRect().Center()));
    EXPECT_FALSE(inset->ContainsScreenPoint(
        {inset->ScreenRect().XMax() + 1.0f, inset->ScreenRect().Center().y}));
}

TEST_F(CanvasLayoutTest, SafeAreaIsClippedToTheScreen) {
    Screen::SetSize(1125, 2436);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1125, 2436}));
    Screen::SetSafeArea({0, 102, 1125, 2500});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 102, 1125, 2334}));
}

}  // namespace
}  // namespace arena
