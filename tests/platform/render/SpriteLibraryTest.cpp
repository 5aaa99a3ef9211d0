#include <gtest/gtest.h>

#include <vector>

#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

// A painted sheet paints a picture only when it is first looked up, and once; its aspect is known
// without painting; indices outside the sheet find nothing; registering the sheet again whole
// drops the painter.
TEST(SpriteLibrary, PaintedSheetPaintsEachPictureOnFirstLookUpOnly) {
    std::vector<int> painted;
    SpriteLibrary::RegisterPainted("painted-test", 3, 8, 4, [&painted](int index) {
        painted.push_back(index);
        Bitmap picture(8, 4);
        picture.SetPixel(0, 0, glm::u8vec4(static_cast<uint8_t>(index), 0, 0, 255));
        return picture;
    });
    EXPECT_FLOAT_EQ(SpriteLibrary::Aspect("painted-test", 1), 2.0f);
    EXPECT_TRUE(painted.empty());

    const Bitmap* second = SpriteLibrary::Find("painted-test", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Pixel(0, 0).r, 2);
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 2), second);
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 3), nullptr);
    EXPECT_EQ(SpriteLibrary::Find("painted-test", -1), nullptr);
    EXPECT_EQ(painted, std::vector<int>{2});

    SpriteLibrary::Register("painted-test", std::vector<Bitmap>(3));
    EXPECT_EQ(SpriteLibrary::Find("painted-test", 0), nullptr);
    EXPECT_EQ(painted, std::vector<int>{2});
}

}  // namespace
}  // namespace arena
