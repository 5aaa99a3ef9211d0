/*
 * Checks label placement as plain geometry, on a 1080 by 1920 screen whose y grows upwards. Body
 * builds a request, Place lays out the whole list at once, and At reads a placement back by the
 * request's index, where index 0 is the human. ExpectSound holds the rules shared by the tests,
 * which add how many labels fit, what a second Place on the same layout does, and how reserved
 * screen areas count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/LabelLayout.h"

namespace arena {
namespace {

const Rect kScreen{0.0f, 0.0f, 1080.0f, 1920.0f};
constexpr float kGap = 8.0f;

// A label straight over its body starts at top plus kGap: for a centre at y 960 that is 1010 + 8 =
// 1018, so the default label spans y 1018 to 1118.
LabelLayout::Request Body(glm::vec2 centre, float depth = 20.0f, glm::vec2 size = {260.0f, 100.0f}) {
    LabelLayout::Request r;
    r.shown = true;
    r.centre = centre;
    r.radius = 50.0f;
    r.top = centre.y + r.radius;
    r.depth = depth;
    r.size = size;
    return r;
}

// Both sides must be positive, so labels that only share an edge count as apart.
bool Overlap(const Rect& a, const Rect& b) { return a.Intersect(b).width > 0.0f && a.Intersect(b).height > 0.0f; }

// What must hold for every layout: shown labels apart, none on the human's body, the human's
// own label straight over its body.
void ExpectSound(const LabelLayout& layout, const std::vector<LabelLayout::Request>& requests) {
    const Rect human = LabelLayout::BodyRect(requests[0]);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
    ASSERT_TRUE(layout.At(0).shown);
    EXPECT_GE(layout.At(0).rect.y, requests[0].top);
    EXPECT_NEAR(layout.At(0).rect.Center().x, requests[0].centre.x, 0.5f);
    for (size_t i = 0; i < requests.size(); ++i) {
        const LabelLayout::Placement& a = layout.At(static_cast<int>(i));
        if (!a.shown) {
            continue;
        }
        EXPECT_FALSE(Overlap(a.rect, human)) << "label " << i << " covers the human's body";
        for (size_t j = i + 1; j < requests.size(); ++j) {
            const LabelLayout::Placement& b = layout.At(static_cast<int>(j));
            EXPECT_FALSE(b.shown && Overlap(a.rect, b.rect)) << "labels " << i << " and " << j << " overlap";
        }
    }
}

TEST(LabelLayout, LabelsStayApartAndOffTheHumansBodyWhereverTheBodiesAre) {
    struct Case {
        std::string name;
        std::vector<LabelLayout::Request> requests;
        int expectShown;  // how many labels find a place
    };
    const glm::vec2 mid{540.0f, 960.0f};
    // In the third case the bot's top is 1050, so its label would span y 1058 to 1158 and hit the
    // human's at 1018 to 1118. Both must still be shown, so the bot's has to go elsewhere.
    std::vector<Case> cases = {
        {"spread out", {Body(mid), Body({200.0f, 400.0f}), Body({880.0f, 1500.0f})}, 3},
        {"a bot just under the human", {Body(mid), Body(mid + glm::vec2(0.0f, -60.0f))}, 2},
        {"a bot just over the human, its label would sit on the human's",
         {Body(mid), Body(mid + glm::vec2(20.0f, 40.0f))}, 2},
        {"a bot beside, its label over the human's body", {Body(mid), Body(mid + glm::vec2(90.0f, -150.0f))}, 2},
        {"all seven on one spot: one bot has no room left", std::vector<LabelLayout::Request>(7, Body(mid)), 6},
        {"a body behind the camera", {Body(mid), LabelLayout::Request{}}, 1},
    };
    // Index 4 is the case with seven bodies, so it must follow if cases are inserted before it.
    // The human keeps depth 20 and the bots get 21 to 26, so no two depths tie.
    for (int k = 1; k < 7; ++k) {
        cases[4].requests[static_cast<size_t>(k)].depth = 20.0f + static_cast<float>(k);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelLayout layout;
        layout.Place(c.requests.data(), static_cast<int>(c.requests.size()), kScreen, kGap);
        ExpectSound(layout, c.requests);
        int shown = 0;
        for (size_t i = 0; i < c.requests.size(); ++i) {
            shown += layout.At(static_cast<int>(i)).shown ? 1 : 0;
        }
        EXPECT_EQ(shown, c.expectShown);
    }
}

TEST(LabelLayout, AFreeLabelGoesBackOverItsBodyAndAMovedOneDoesNotHop) {
    const glm::vec2 mid{540.0f, 960.0f};
    std::vector<LabelLayout::Request> requests = {Body(mid), Body(mid + glm::vec2(0.0f, 40.0f))};
    LabelLayout layout;
    layout.Place(requests.data(), 2, kScreen, kGap);
    const Rect moved = layout.At(1).rect;
    ASSERT_TRUE(layout.At(1).shown);
    // A little later the bot has moved a few pixels: its label keeps its side of the body.
    requests[1].centre.x += 6.0f;
    // top is stored in the request, not derived from centre, so it is set again after each move.
    requests[1].top = requests[1].centre.y + requests[1].radius;
    layout.Place(requests.data(), 2, kScreen, kGap);
    EXPECT_NEAR(layout.At(1).rect.x, moved.x + 6.0f, 0.01f);
    EXPECT_NEAR(layout.At(1).rect.y, moved.y, 0.01f);
    // Far away, it is over its own body again.
    requests[1].centre = {300.0f, 400.0f};
    requests[1].top = requests[1].centre.y + requests[1].radius;
    layout.Place(requests.data(), 2, kScreen, kGap);
    EXPECT_NEAR(layout.At(1).rect.y, requests[1].top + kGap, 0.01f);
    EXPECT_NEAR(layout.At(1).rect.Center().x, 300.0f, 0.01f);
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

TEST(LabelLayout, BotsLabelsKeepClearOfTheScreensPartsButTheHumansStaysOverItsBody) {
    const glm::vec2 top{540.0f, 1700.0f};
    // The clock pill sits right where both labels would go.
    const Rect clock{400.0f, 1740.0f, 280.0f, 120.0f};
    const std::vector<LabelLayout::Request> requests = {Body(top), Body({200.0f, 1700.0f})};
    // The human's label wants x 410 to 670, inside the clock, and the bot's wants x 70 to 330,
    // inside the second part. Both places are blocked, but only the bot's label may give way.
    const Rect keep[] = {clock, {60.0f, 1740.0f, 280.0f, 120.0f}};
    LabelLayout layout;
    layout.Place(requests.data(), 2, kScreen, kGap, keep, 2);
    ExpectSound(layout, requests);
    ASSERT_TRUE(layout.At(1).shown);
    for (const Rect& part : keep) {
        EXPECT_FALSE(Overlap(layout.At(1).rect, part));
    }
    EXPECT_TRUE(Overlap(layout.At(0).rect, clock)) << "the human's label is not pushed off its body";
}

}  // namespace
}  // namespace arena
