#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/arena/MedalArt.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteLibrary.h"

namespace arena {
namespace {

// The average colour of the opaque pixels of a medal.
glm::vec3 MeanOpaque(const Bitmap& medal) {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (int y = 0; y < medal.Height(); ++y) {
        for (int x = 0; x < medal.Width(); ++x) {
            const glm::u8vec4 p = medal.Pixel(x, y);
            if (p.a > 250) {
                sum += glm::vec3(p) / 255.0f;
                count++;
            }
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

// Every stage has a picture of its own on a clear background, tinted with its rank's colour;
// writes medals.png (the 19 in a row of ranks) beside the tests for people to look at.
TEST(MedalArt, NineteenDistinctMedalsInTheirRankColours) {
    MedalArt::Register();
    Bitmap sheet(MedalArt::kSize * 3, MedalArt::kSize * MedalArt::kRanks);
    std::set<uint64_t> distinct;
    for (int stage = 0; stage < MedalArt::kStages; ++stage) {
        SCOPED_TRACE(stage);
        const Bitmap* medal = SpriteLibrary::Find(MedalArt::kSheet, stage);
        ASSERT_NE(medal, nullptr);
        EXPECT_EQ(medal->Pixel(2, medal->Height() - 3).a, 0) << "the corners stay clear";
        EXPECT_EQ(medal->Pixel(medal->Width() / 2, medal->Height() / 2 + 20).a, 255) << "the face is solid";
        uint64_t hash = 1469598103934665603ull;
        for (const uint8_t byte : medal->Bytes()) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
        distinct.insert(hash);
        for (int y = 0; y < medal->Height(); ++y) {
            for (int x = 0; x < medal->Width(); ++x) {
                sheet.SetPixel((stage % 3) * MedalArt::kSize + x, (stage / 3) * MedalArt::kSize + y, medal->Pixel(x, y));
            }
        }
    }
    EXPECT_EQ(distinct.size(), 19u);
    Screenshot::WritePng(std::string(ARENA_BIN_DIR) + "/medals.png", sheet);

    // Gold reads warmer than silver, diamond bluer than bronze.
    const glm::vec3 silver = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 3));
    const glm::vec3 gold = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 6));
    const glm::vec3 bronze = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 0));
    const glm::vec3 diamond = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 9));
    EXPECT_GT(gold.r - gold.b, silver.r - silver.b + 0.2f);
    EXPECT_GT(diamond.b - diamond.r, bronze.b - bronze.r + 0.3f);
}

}  // namespace
}  // namespace arena
