/*
 * Drives the real skin menu once for the suite and turns screenshots of the carousel into numbers
 * that the three tests check. Run opens the menu on a reset profile and steps along the row; Look
 * pictures the current skin with its lock, without it, and with the row hidden, then compares the
 * pictures to tell model pixels from lock pixels. The results collect in a Walk that the tests
 * read through Found(). Look changes live game state, so it must restore the lock, the row and the
 * unlock flag before the next tap.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/arena/ScreenshotTour.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SkinSelection.h"
#include "game/services/ServiceManager.h"
#include "game/shell/GameData.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TourSuite.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

constexpr int kWidth = 540;  // the phone window: the smallest size the carousel is played at
constexpr int kHeight = 960;

// What the walk through the carousel saw of one skin.
struct SkinSeen {
    std::string name;
    std::string index;
    bool locked = false;
    int modelPixels = 0;       // pixels the model covers (lock hidden)
    int lockPixels = 0;        // pixels the lock symbol changes
    int lockOnModel = 0;       // of those, how many lie over the model's own pixels
    // Stays 0 for a free skin, which has no locked look to measure.
    float lockedLight = 0.0f;  // mean brightness of the model's pixels while locked
    float openLight = 0.0f;    // the same pixels' brightness once the skin is open
};

struct Walk {
    std::vector<SkinSeen> skins;
};

// Takes the colour channel that moved most and ignores alpha. The 8-bit channels become int before
// the subtraction, so it cannot wrap: (10, 200, 30) against (20, 170, 30) gives 30.
int Difference(glm::u8vec4 a, glm::u8vec4 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The weights add up to 1, so the result runs from 0 for black to 1 for white; full green alone
// gives 0.587.
float Light(glm::u8vec4 c) {
    return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
}

// Pixels where two pictures differ visibly.
std::vector<bool> Changed(const Bitmap& a, const Bitmap& b) {
    // One flag per pixel, row by row, sized from a. Look and MeanLight reuse these positions for
    // other pictures, so the pictures have to share one size.
    std::vector<bool> mask(static_cast<size_t>(a.Width()) * static_cast<size_t>(a.Height()), false);
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // A difference of 24 still counts as unchanged, 25 as changed.
            mask[static_cast<size_t>(y) * static_cast<size_t>(a.Width()) + static_cast<size_t>(x)] =
                Difference(a.Pixel(x, y), b.Pixel(x, y)) > 24;
        }
    }
    return mask;
}

float MeanLight(const Bitmap& picture, const std::vector<bool>& mask) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (mask[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)]) {
                sum += Light(picture.Pixel(x, y));
                ++count;
            }
        }
    }
    // An empty mask gives 0 instead of a division by zero.
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

class CarouselWalker {
public:
    explicit CarouselWalker(ScreenshotTour& tour) : tour_(tour), folder_(test::PictureFile("carousel")) {
        std::filesystem::create_directories(folder_);
    }

    void Run(Walk& walk) {
        tour_.Wait(1.0);  // the first launch asks about data collection first
        ServiceManager::Instance()->CloseDataCollection();
        tour_.Wait(0.6);
        GameData& profile = *GameData::data();
        // Look is told the skin by loop index, so the row has to start at skin 0. This and the
        // locks are set before SelectSkins opens the menu.
        profile.skin_selected = 0;
        for (size_t t = 0; t < profile.skinUnlock.size(); ++t) {
            profile.skinUnlock[t] = false;
        }
        MainMenu::Instance()->SelectSkins();
        tour_.Wait(1.2);
        SkinSelection* selection = SkinSelection::Instance();
        // Skin 0 is in front already, so 25 skins take 24 taps.
        for (int skin = 0; skin < SkinSelection::kSkinCount; ++skin) {
            if (skin > 0) {
                tour_.Tap(selection->but_right);
                tour_.Wait(0.6);  // the row has slid and the lock has popped in
            }
            walk.skins.push_back(Look(*selection, skin));
        }
    }

private:
    SkinSeen Look(SkinSelection& selection, int skin) {
        SkinSeen seen;
        seen.name = selection.text_name->PlainText();
        seen.index = selection.text_index->PlainText();
        seen.locked = !SkinSelection::SkinOpen(skin);
        Image* lock = selection.anim_lock->Owner()->GetComponent<Image>();
        Bitmap shown;
        Bitmap bare;
        Bitmap empty;
        // Three pictures, each with one thing less: everything, then no lock, then no lock and no
        // row. The order lets neighbouring pictures differ by exactly one of them.
        tour_.Render(kWidth, kHeight, shown);
        lock->SetEnabled(false);
        tour_.Render(kWidth, kHeight, bare);
        selection.obj_skins->SetActive(false);
        tour_.Render(kWidth, kHeight, empty);
        // The row has to be back before the opened skin is pictured below.
        selection.obj_skins->SetActive(true);
        // Both pictures here lack the lock, so model pixels hidden behind it are still found.
        const std::vector<bool> model = Changed(bare, empty);
        const std::vector<bool> lockMask = Changed(shown, bare);
        for (size_t i = 0; i < model.size(); ++i) {
            seen.modelPixels += model[i] ? 1 : 0;
            seen.lockPixels += lockMask[i] ? 1 : 0;
            seen.lockOnModel += lockMask[i] && model[i] ? 1 : 0;
        }
        char file[64];
        // The number is the zero-based skin, so skin 7 starts with "/07-". A long name is cut to
        // fit the buffer.
        std::snprintf(file, sizeof(file), "/%02d-%s", skin, seen.name.c_str());
        if (seen.locked) {
            Screenshot::WritePng(folder_ + file + "-locked.png", shown);
            // Uses the picture without the lock, whose own colours would otherwise shift the mean.
            seen.lockedLight = MeanLight(bare, model);
            // The same skin opened: one frame lets the row pick the open look.
            GameData::data()->skinUnlock[static_cast<size_t>(skin - SkinSelection::kFreeSkins)] = true;
            tour_.Wait(1.0 / 60.0);
            Bitmap open;
            // The lock image is still disabled, so this picture compares with bare over the same
            // model pixels.
            tour_.Render(kWidth, kHeight, open);
            seen.openLight = MeanLight(open, model);
            Screenshot::WritePng(folder_ + file + ".png", open);
            // The flags cover only the skins after the free ones, hence the offset. Locking again
            // keeps the profile as Run set it up.
            GameData::data()->skinUnlock[static_cast<size_t>(skin - SkinSelection::kFreeSkins)] = false;
            tour_.Wait(1.0 / 60.0);
        } else {
            seen.openLight = MeanLight(bare, model);
            Screenshot::WritePng(folder_ + file + ".png", shown);
        }
        // Without this the next skin's first picture would lack its lock and lockPixels would come
        // out near 0.
        lock->SetEnabled(true);
        return seen;
    }

    ScreenshotTour& tour_;
    std::string folder_;
};

// Walks the real carousel from the first skin to the last on a fresh profile (every task
// skin locked) and looks at each one; saves bin/carousel/NN-Name[-locked].png for people.
class SkinCarouselRender : public test::TourSuite<Walk> {
protected:
    static void SetUpTestSuite() {
        // Runs once before the suite's tests, so they share one walk and must not depend on each
        // other.
        PlayTour(kWidth, kHeight, [](ScreenshotTour& tour, Walk& walk) { CarouselWalker(tour).Run(walk); });
    }
};

TEST_F(SkinCarouselRender, EverySkinShowsItsNameAndPlaceInTheRow) {
    ASSERT_EQ(Found().skins.size(), 25u);
    const char* names[] = {"Ball", "Cube", "Bunny"};
    for (size_t skin = 0; skin < Found().skins.size(); ++skin) {
        const SkinSeen& seen = Found().skins[skin];
        EXPECT_EQ(seen.index, std::to_string(skin + 1) + " / 25");
        // rfind from position 0 looks only at the start of the name, so this rejects an empty name
        // or one beginning with "skins.".
        EXPECT_FALSE(seen.name.empty() || seen.name.rfind("skins.", 0) == 0) << "skin " << skin << ": " << seen.name;
        if (skin < 3) {
            EXPECT_EQ(seen.name, names[skin]);
        }
    }
}

TEST_F(SkinCarouselRender, TheLockSitsOnTheLockedSkinAndNowhereElse) {
    for (size_t skin = 0; skin < Found().skins.size(); ++skin) {
        const SkinSeen& seen = Found().skins[skin];
        EXPECT_GT(seen.modelPixels, 8000) << seen.name << " stands in view";
        if (!seen.locked) {
            EXPECT_LT(seen.lockPixels, 50) << seen.name << " is free: no lock";
            continue;
        }
        ASSERT_GT(seen.lockPixels, 1500) << seen.name << " shows its lock";
        // Whole-number arithmetic: a lock of 2000 pixels needs more than 1900 of them over the
        // model.
        EXPECT_GT(seen.lockOnModel, seen.lockPixels * 95 / 100)
            << seen.name << ": the lock is drawn over the skin, not beside it";
    }
}

TEST_F(SkinCarouselRender, ALockedSkinStandsDarkerThanWhenItIsOpen) {
    int locked = 0;
    for (const SkinSeen& seen : Found().skins) {
        if (seen.locked) {
            ++locked;
            EXPECT_LT(seen.lockedLight, seen.openLight * 0.6f) << seen.name;
        }
    }
    // Keeps the test from passing on a walk that saw no locked skins, where the loop would check
    // nothing.
    EXPECT_EQ(locked, 20);
}

}  // namespace
}  // namespace arena
