#include <gtest/gtest.h>

#include "platform/render/Bitmap.h"

namespace arena {
namespace {

// A 2x2 picture of four distinct colours, its top-left pixel red.
Bitmap Quarters() {
    Bitmap b(2, 2);
    b.SetPixel(0, 0, {255, 0, 0, 255});
    b.SetPixel(1, 0, {0, 255, 0, 255});
    b.SetPixel(0, 1, {0, 0, 255, 255});
    b.SetPixel(1, 1, {255, 255, 255, 0});
    return b;
}

TEST(Bitmap, EdgeExtendedRepeatsTheNearestEdgePixelAllRound) {
    const Bitmap b = Quarters();
    const Bitmap out = b.EdgeExtended(2, 1, 6, 5);
    ASSERT_EQ(out.Width(), 6);
    ASSERT_EQ(out.Height(), 5);
    struct Case {
        int x, y;    // in the extended picture
        int sx, sy;  // the source pixel it must copy
    };
    const Case cases[] = {
        {2, 1, 0, 0}, {3, 2, 1, 1},               // the picture itself, moved
        {0, 0, 0, 0}, {5, 0, 1, 0},               // corners beyond the top-left and top-right
        {0, 4, 0, 1}, {5, 4, 1, 1},               // and below
        {4, 1, 1, 0}, {1, 2, 0, 1}, {3, 3, 1, 1}, // beside and under an edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(out.Pixel(c.x, c.y), b.Pixel(c.sx, c.sy));
    }
    EXPECT_TRUE(Bitmap().EdgeExtended(0, 0, 4, 4).Empty());
}

TEST(Bitmap, HalfSizeAveragesBlocksOfFourWithRounding) {
    Bitmap b(3, 2, {10, 20, 30, 40});
    b.SetPixel(0, 0, {11, 0, 255, 0});
    b.SetPixel(1, 1, {12, 255, 0, 255});
    const Bitmap half = b.HalfSize();
    ASSERT_EQ(half.Width(), 2);  // an odd width rounds up; the last column pairs with itself
    ASSERT_EQ(half.Height(), 1);
    EXPECT_EQ(half.Pixel(0, 0), glm::u8vec4(11, 74, 79, 84));  // (11+10+10+12+2)/4 = 11, ...
    EXPECT_EQ(half.Pixel(1, 0), glm::u8vec4(10, 20, 30, 40));
    EXPECT_EQ(Quarters().HalfSize().Pixel(0, 0), glm::u8vec4(128, 128, 128, 191));
}

}  // namespace
}  // namespace arena
