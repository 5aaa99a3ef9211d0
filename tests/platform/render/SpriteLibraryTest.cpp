#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

// Paints each row's index into its first pixel and notes every call (picture, from, to).
SpriteLibrary::Painter RowMarker(std::vector<std::vector<int>>& calls) {
    return [&calls](int index, Bitmap& picture, int from, int to) {
        calls.push_back({index, from, to});
        for (int y = from; y < to; ++y) {
            picture.SetPixel(0, y, glm::u8vec4(static_cast<uint8_t>(index), static_cast<uint8_t>(y), 0, 255));
        }
    };
}

// A painted sheet paints a picture only when it is first looked up, and once; its aspect is known
// without painting; indices outside the sheet find nothing; registering the sheet again whole
// drops the painter.
TEST(SpriteLibrary, PaintedSheetPaintsEachPictureOnFirstLookUpOnly) {
    Runtime run;
    std::vector<std::vector<int>> calls;
    SpriteLibrary::RegisterPainted("painted-test", 3, 8, 4, RowMarker(calls));
    EXPECT_FLOAT_EQ(SpriteLibrary::Aspect("painted-test", 1), 2.0f);
    EXPECT_TRUE(calls.empty());

    const Bitmap* second = SpriteLibrary::Find("painted-test", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Pixel(0, 3), glm::u8vec4(2, 3, 0, 255));
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 2), second);
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 3), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("painted-test", -1), nullptr);
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{2, 0, 4}}));

    SpriteLibrary::Register("painted-test", std::vector<Bitmap>(3));
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 0), nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

// Painting ahead goes a few rows at a time through the pictures nobody asked for, skips those
// already finished, hands over a half-painted one to a look-up (which paints only its rest) and
// leaves finished pictures alone.
TEST(SpriteLibrary, PaintingAheadFinishesPicturesInSlicesAndLookUpsTakeTheRest) {
    Runtime run;
    std::vector<std::vector<int>> calls;
    SpriteLibrary::RegisterPainted("ahead-test", 3, 2, 5, RowMarker(calls));
    ASSERT_NE(SpriteLibrary::Find("ahead-test", 0), nullptr);
    EXPECT_TRUE(SpriteLibrary::PaintAhead(3));
    const Bitmap* second = SpriteLibrary::Find("ahead-test", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Pixel(0, 4), glm::u8vec4(1, 4, 0, 255));
    for (int step = 0; step < 2; ++step) {
        EXPECT_TRUE(SpriteLibrary::PaintAhead(3));
    }
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{0, 0, 5}, {1, 0, 3}, {1, 3, 5}, {2, 0, 3}, {2, 3, 5}}));
    SpriteLibrary::PaintAhead(3);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(SpriteLibrary::Find("ahead-test", 2)->Pixel(0, 2), glm::u8vec4(2, 2, 0, 255));
}

// A slice paints at least one step however short its budget, and the rows asked for within its
// cap; a budget long enough finishes every picture and says nothing is left, as does the count.
TEST(SpriteLibrary, ASliceOfPaintingAheadPaintsAtLeastOneStepAndSaysWhenAllIsDone) {
    Runtime run;
    std::vector<std::vector<int>> calls;
    SpriteLibrary::RegisterPainted("slice-test", 2, 2, 40, RowMarker(calls));
    EXPECT_EQ(SpriteLibrary::RowsLeftToPaint(), 80);
    EXPECT_TRUE(SpriteLibrary::PaintAheadFor(0.0));
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{0, 0, 16}}));
    // Rows asked for are painted past the budget, unless the cap has gone too.
    EXPECT_TRUE(SpriteLibrary::PaintAheadFor(0.0, 30, 0.0));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(SpriteLibrary::PaintAheadFor(0.0, 30, 60000.0));
    EXPECT_EQ(calls.back(), (std::vector<int>{1, 0, 16}));
    EXPECT_EQ(SpriteLibrary::RowsLeftToPaint(), 24);
    EXPECT_FALSE(SpriteLibrary::PaintAheadFor(60000.0));
    EXPECT_EQ(SpriteLibrary::RowsLeftToPaint(), 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (std::vector<int>{1, 32, 40}));
    EXPECT_FALSE(SpriteLibrary::PaintAheadFor(60000.0));
}

// A frame's ticks share one slice: asking again in the same frame paints nothing and gives the
// slice's answer; the next frame paints the next step.
TEST(SpriteLibrary, PaintingAheadInAFramePaintsOneSliceHoweverOftenItIsAsked) {
    Runtime run;
    std::vector<std::vector<int>> calls;
    SpriteLibrary::RegisterPainted("frame-test", 1, 2, 40, RowMarker(calls));
    EXPECT_TRUE(SpriteLibrary::PaintAheadInFrame(0.0));
    EXPECT_TRUE(SpriteLibrary::PaintAheadInFrame(0.0));
    EXPECT_EQ(calls, (std::vector<std::vector<int>>{{0, 0, 16}}));
    run.Frame(1.0f / 60.0f);
    EXPECT_TRUE(SpriteLibrary::PaintAheadInFrame(0.0));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back(), (std::vector<int>{0, 16, 32}));
}

// In a headless run an on-demand sheet makes a picture at its first look-up and once; making the
// rest makes only those not made yet, and so does the renderer once it is about to draw;
// registering the sheet again whole drops its makers. A run that draws makes them at once.
TEST(SpriteLibrary, OnDemandSheetWaitsForItsFirstLookUpOnlyWhileNothingDraws) {
    Runtime run;
    RenderSystem* render = run.AddSystem(std::make_unique<RenderSystem>());
    std::vector<int> made;
    auto maker = [&made](int index) -> SpriteLibrary::Maker {
        return [&made, index] {
            made.push_back(index);
            return Bitmap(2, 1, glm::u8vec4(static_cast<uint8_t>(index), 0, 0, 255));
        };
    };
    SpriteLibrary::RegisterOnDemand("demand-test", {maker(0), maker(1), maker(2)});
    EXPECT_TRUE(SpriteLibrary::Has("demand-test"));
    EXPECT_TRUE(made.empty());
    const Bitmap* second = SpriteLibrary::Find("demand-test", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Pixel(1, 0), glm::u8vec4(1, 0, 0, 255));
    EXPECT_FLOAT_EQ(SpriteLibrary::Aspect("demand-test", 1), 2.0f);
    EXPECT_EQ(SpriteLibrary::Find("demand-test", 3), nullptr);
    EXPECT_EQ(made, (std::vector<int>{1}));

    SpriteLibrary::RegisterOnDemand("again-test", {maker(7)});
    SpriteLibrary::Register("again-test", std::vector<Bitmap>(1));
    render->SetGlOpening(true);
    render->Render();
    EXPECT_EQ(made, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(SpriteLibrary::Find("demand-test", 0)->Pixel(0, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(SpriteLibrary::Find("demand-test", 2)->Pixel(0, 0), glm::u8vec4(2, 0, 0, 255));
    EXPECT_EQ(SpriteLibrary::Find("again-test", 0), nullptr);

    SpriteLibrary::RegisterOnDemand("drawn-test", {maker(5)});
    EXPECT_EQ(made, (std::vector<int>{1, 0, 2, 5})) << "about to draw: made as registered";
    render->SetGlOpening(false);
}

}  // namespace
}  // namespace arena
