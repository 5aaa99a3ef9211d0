#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/arena/MedalArt.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TestPaths.h"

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
    Screenshot::WritePng(test::PictureFile("medals.png"), sheet);

    // Gold reads warmer than silver, diamond bluer than bronze.
    const glm::vec3 silver = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 3));
    const glm::vec3 gold = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 6));
    const glm::vec3 bronze = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 0));
    const glm::vec3 diamond = MeanOpaque(*SpriteLibrary::Find(MedalArt::kSheet, 9));
    EXPECT_GT(gold.r - gold.b, silver.r - silver.b + 0.2f);
    EXPECT_GT(diamond.b - diamond.r, bronze.b - bronze.r + 0.3f);
}

// Each medal stays inside its own square, with a clear border (in a grid of medals no wing or
// ribbon reaches the next one), and has no stray hairline: apart from the few pixels at the tips
// of points and wings, every drawn pixel belongs to a shape thicker than a few pixels (a ring
// round a medal is hundreds of thin pixels).
TEST(MedalArt, MedalsStayInTheirSquareWithoutHairlines) {
    MedalArt::Register();
    constexpr int kBorder = 6;
    constexpr int kReach = 3;
    for (int stage = 0; stage < MedalArt::kStages; ++stage) {
        SCOPED_TRACE(stage);
        const Bitmap& medal = *SpriteLibrary::Find(MedalArt::kSheet, stage);
        const int n = medal.Width();
        int onBorder = 0;
        int hairline = 0;
        auto alpha = [&medal, n](int x, int y) {
            return x < 0 || y < 0 || x >= n || y >= n ? 0 : static_cast<int>(medal.Pixel(x, y).a);
        };
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int a = alpha(x, y);
                const bool border = x < kBorder || y < kBorder || x >= n - kBorder || y >= n - kBorder;
                onBorder += border && a > 0 ? 1 : 0;
                const bool thinAcross = alpha(x - kReach, y) < 8 && alpha(x + kReach, y) < 8;
                const bool thinDown = alpha(x, y - kReach) < 8 && alpha(x, y + kReach) < 8;
                hairline += a > 24 && (thinAcross || thinDown) ? 1 : 0;
            }
        }
        EXPECT_EQ(onBorder, 0);
        EXPECT_LT(hairline, 100) << "pixels of lines thinner than " << 2 * kReach - 1 << " pixels";
    }
}

}  // namespace
}  // namespace arena
