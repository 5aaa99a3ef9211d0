/*
 * Checks how anchors, pivot, offsets, object scale and canvas scale combine into rectangles,
 * against figures worked out by hand or by a second route. The screen size and the scaler's match
 * factor give the canvas its scale; a rectangle is resolved against its parent in canvas units,
 * and the scale turns that into pixels. The size is global state in Screen, so it is set before a
 * rectangle is read. The last test compares the figures read while a HeldLayout is alive with
 * those read without one.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace arena {
namespace {

// The tolerance absorbs float rounding from scales such as 2/3; the label tells which case of a
// table failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// Each test starts on a 1080 x 1920 screen, where the scale is 1 and canvas units equal pixels.
// Screen outlives a single test, so the size is set afresh each time.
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
    // At match 0 the width ratio decides (1536 / 1080 = 1.422), at match 1 the height ratio (2048
    // / 1920 = 1.067). Halfway it is their geometric mean, 1.232, not the plain average of 1.244.
    // A 720 x 1280 screen has the reference shape, so both ratios are 2/3 and the match factor
    // makes no difference.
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
        // Nothing is told to refresh: ScaleFactor has to take in the new screen size and match
        // factor by itself when it is next read.
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas always spans the screen, in reference units.
        EXPECT_NEAR(canvas->CanvasSize().x * c.scale, static_cast<float>(c.width), 0.05f);
        // At 1536 x 2048 with match 0 the canvas stays 1080 units wide but becomes 2048 / 1.422 =
        // 1440 high.
        EXPECT_NEAR(canvas->CanvasSize().y * c.scale, static_cast<float>(c.height), 0.05f);
    }
}

TEST_F(CanvasLayoutTest, AnchorsPivotAndOffsetsGiveTheRectangle) {
    // The wanted rectangle starts at its lower-left corner, with y growing upwards.
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;  // in canvas units on a 1080 x 1920 canvas
    };
    // The size is the span between the anchors plus the size given, and the pivot is the point of
    // the box that the position places. For "stretch with insets" that is 1080 - 100 = 980 by 1920
    // - 200 = 1720, centred on (540, 960), so the corner is at (50, 100). For "pivot moves the
    // box" the upper-left corner sits at (540, 960), so the box starts at y = 960 - 100 = 860.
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
        // This rt is the rectangle under test and hides the fixture's Runtime of the same name.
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
    // The insets run left, bottom, right, top: the corner moves from (100, 100) to (110, 120), and
    // the size shrinks to 600 - 40 = 560 by 300 - 60 = 240.
    inset->Stretch(10, 20, 30, 40);
    ExpectRect(inset->CanvasRect(), {110, 120, 560, 240}, "inset in canvas units");
    ExpectRect(inset->ScreenRect(), {110 * 2 / 3.0f, 80, 560 * 2 / 3.0f, 160}, "inset in pixels");

    // The object's scale works around the pivot, and children follow it.
    panel->Owner()->SetLocalScale({0.5f, 2.0f, 1.0f});
    // The corner stays at (100, 100) because the panel's pivot is there. The child's inset scales
    // along with its size: x is 100 + 10 * 0.5 = 105 and y is 100 + 20 * 2 = 140.
    ExpectRect(panel->CanvasRect(), {100, 100, 300, 600}, "scaled panel");
    ExpectRect(inset->CanvasRect(), {105, 140, 280, 480}, "child of scaled panel");
    // The point is in screen pixels, so it is taken from ScreenRect and not from CanvasRect.
    EXPECT_TRUE(inset->ContainsScreenPoint(inset->ScreenRect().Center()));
    EXPECT_FALSE(inset->ContainsScreenPoint(
        {inset->ScreenRect().XMax() + 1.0f, inset->ScreenRect().Center().y}));
}

TEST_F(CanvasLayoutTest, SafeAreaIsClippedToTheScreen) {
    Screen::SetSize(1125, 2436);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1125, 2436}));
    // The area asked for would end at 102 + 2500 = 2602, above the screen's 2436, so its height is
    // cut to 2334 and its origin stays.
    Screen::SetSafeArea({0, 102, 1125, 2500});
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 102, 1125, 2334}));
}

// Held for a drawing pass, the layout gives exactly the figures the walk from the root gives,
// for every kind of place: above and under the outermost canvas, a nested canvas, a plain
// object in between, turned and scaled objects, a tree with no canvas at all, and more objects
// than the held table first has room for; a change between passes shows in the next one.
TEST_F(CanvasLayoutTest, AHeldLayoutGivesTheSameFiguresAsTheWalk) {
    GameObject* top = GameObject::Create("top");
    RectTransform::Ensure(top)->Place(glm::vec2(0.2f), glm::vec2(30.0f, -10.0f), glm::vec2(300.0f, 200.0f));
    canvasObject->SetParent(top);
    RectTransform* panel = Child(canvasObject, "panel");
    panel->Stretch(20.0f, 40.0f, 60.0f, 80.0f);
    panel->Owner()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0.0f, 0.0f, 1.0f)));
    panel->Owner()->SetLocalScale(glm::vec3(1.5f, 0.75f, 1.0f));
    RectTransform* nested = Child(panel->Owner(), "nested canvas");
    nested->Place(glm::vec2(1.0f, 0.0f), glm::vec2(-15.0f, 25.0f), glm::vec2(120.0f, 90.0f));
    nested->Owner()->AddComponent<Canvas>();
    GameObject* plain = GameObject::Create("plain", nested->Owner());
    RectTransform* leaf = Child(plain, "leaf");
    leaf->anchorMin = glm::vec2(0.1f, 0.3f);
    leaf->anchorMax = glm::vec2(0.7f, 0.9f);
    leaf->pivot = glm::vec2(0.25f, 0.6f);
    leaf->anchoredPosition = glm::vec2(3.0f, -7.0f);
    RectTransform* loose = Child(GameObject::Create("no canvas"), "loose");
    loose->Place(glm::vec2(0.5f, 1.0f), glm::vec2(5.0f, -50.0f), glm::vec2(64.0f, 32.0f));
    // The order counts: the check near the end picks out the leaf as entry 4.
    std::vector<RectTransform*> all{top->GetComponent<RectTransform>(), canvasObject->GetComponent<RectTransform>(),
                                    panel, nested, leaf, loose};
    for (int i = 0; i < 300; ++i) {
        // Rows alternate between a parent with a rectangle and one without, so both kinds of
        // parent are met while the table grows.
        RectTransform* row = Child(i % 2 == 0 ? panel->Owner() : plain, "row");
        row->Place(glm::vec2(0.0f, 1.0f), glm::vec2(static_cast<float>(i), -2.0f * static_cast<float>(i)),
                   glm::vec2(10.0f, 4.0f));
        all.push_back(row);
    }
    struct Figures {
        Rect local, screen;
        glm::mat3 toCanvas;
    };
    // The same reads serve both routes: they use the held layout if one is alive at the time of
    // the call, and the walk otherwise.
    const auto figures = [&] {
        std::vector<Figures> out;
        for (const RectTransform* rt : all) {
            out.push_back({rt->LocalRect(), rt->ScreenRect(), rt->LocalToCanvas()});
        }
        return out;
    };
    // Figures are compared exactly, without a tolerance, so the held route must round just as the
    // walk does. The size check guards the indexing, and if it fails it leaves only this lambda.
    const auto expectSame = [&](const std::vector<Figures>& held, const std::vector<Figures>& walked) {
        ASSERT_EQ(held.size(), walked.size());
        for (size_t i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(all[i]->Owner()->Name());
            for (const auto& [a, b] : {std::pair{held[i].local, walked[i].local}, {held[i].screen, walked[i].screen}}) {
                EXPECT_EQ(a.x, b.x);
                EXPECT_EQ(a.y, b.y);
                EXPECT_EQ(a.width, b.width);
                EXPECT_EQ(a.height, b.height);
            }
            EXPECT_EQ(held[i].toCanvas, walked[i].toCanvas);
        }
    };
    const std::vector<Figures> walked = figures();
    {
        // The hold lasts as long as this object, so the braces end the pass before anything is
        // moved.
        const RectTransform::HeldLayout pass;
        expectSame(figures(), walked);
    }
    // Both edits lie above the leaf: the nested canvas hangs on the panel's right edge, so
    // narrowing the panel shifts it as well.
    panel->sizeDelta.x -= 33.0f;
    nested->anchoredPosition.y += 12.0f;
    const std::vector<Figures> moved = figures();
    EXPECT_NE(moved[4].toCanvas, walked[4].toCanvas) << "the change reaches the leaf";
    // A second pass must work its table out again; figures kept from the first would still match
    // the old positions and fail here.
    const RectTransform::HeldLayout next;
    expectSame(figures(), moved);
}

}  // namespace
}  // namespace arena
