#include "content/audio/SoundBank.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Threads.h"

namespace arena {
namespace {

// Polls until done() holds or a minute has passed (sanitizer builds are slow).
bool Eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SoundBankTest, ClipsExistAtOnceAndAreMadeWhenFirstNeeded) {
    SoundBank bank;
    EXPECT_EQ(bank.Ui(0), bank.Effect(SoundEffects::Id::SelectClick));
    EXPECT_EQ(bank.Ui(1), bank.Effect(SoundEffects::Id::CloseClick));
    EXPECT_EQ(bank.Ui(2), nullptr);
    const std::vector<MusicStyle> styles = MusicTracks::All();
    ASSERT_EQ(bank.Music().size(), styles.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(bank.Music()[i]->Name(), styles[i].name);
        EXPECT_EQ(bank.Music()[i]->Frames(), MusicComposer::LoopFrames(styles[i]));
        EXPECT_FALSE(bank.Music()[i]->IsReady());
    }
    const auto& gem = bank.Effect(SoundEffects::Id::GemChime);
    EXPECT_FALSE(gem->IsReady());
    EXPECT_EQ(gem->Samples().size(), SoundEffects::Frames(SoundEffects::Id::GemChime));
    EXPECT_TRUE(gem->IsReady());
    EXPECT_FALSE(bank.Effect(SoundEffects::Id::FallBoom)->IsReady());
}

// Sounds made elsewhere (the browser's worker) are numbered effects first, then the tracks; the
// bank takes delivered samples of the right length as they are and makes the rest itself.
TEST(SoundBankTest, DeliveredSamplesOfTheRightLengthAreTakenAsTheyAre) {
    SoundBank bank;
    const auto gem = static_cast<std::size_t>(SoundEffects::Id::GemChime);
    const auto boom = static_cast<std::size_t>(SoundEffects::Id::FallBoom);
    const std::size_t gemLength = SoundEffects::Frames(SoundEffects::Id::GemChime);
    EXPECT_EQ(SoundBank::Make(gem).size(), gemLength);
    EXPECT_EQ(SoundBank::Make(SoundEffects::kCount).size(), 2 * bank.Music()[0]->Frames());
    EXPECT_TRUE(SoundBank::Make(SoundEffects::kCount + bank.Music().size()).empty());

    bank.Deliver(gem, AudioClip::Pcm(gemLength, 1234));
    bank.Deliver(boom, AudioClip::Pcm(3, 1234));  // not the clip's length: made as usual
    EXPECT_EQ(bank.Effect(SoundEffects::Id::GemChime)->Samples(), AudioClip::Pcm(gemLength, 1234));
    EXPECT_EQ(bank.Effect(SoundEffects::Id::FallBoom)->Samples(), SoundBank::Make(boom));
    bank.Deliver(gem, AudioClip::Pcm(gemLength, 7));  // too late: the clip keeps its samples
    EXPECT_EQ(bank.Effect(SoundEffects::Id::GemChime)->Samples()[0], 1234);
}

TEST(SoundBankTest, TheWorkerMakesTheEffectsFirstThenTheMusic) {
    if (!Threads::kAvailable) {
        GTEST_SKIP() << "no threads in the wasm build (the browser makes the music in a web worker)";
    }
    SoundBank bank;
    bank.MakeInBackground();
    ASSERT_TRUE(
        Eventually([&] { return bank.Effect(SoundEffects::Id::TileSinkBloop)->IsReady(); }));
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        EXPECT_TRUE(bank.Effect(static_cast<SoundEffects::Id>(i))->IsReady());
    }
    ASSERT_TRUE(Eventually([&] { return bank.Music().front()->IsReady(); }));
    EXPECT_EQ(bank.Music().front()->Samples().size(), 2 * bank.Music().front()->Frames());
}

TEST(SoundBankTest, ABankThatGoesAwayEarlyLeavesNoClipWaitingForEver) {
    std::shared_ptr<const AudioClip> lastTrack;
    {
        SoundBank bank;
        bank.MakeInBackground();
        lastTrack = bank.Music().back();
    }
    EXPECT_EQ(lastTrack->Samples().size(), 2 * lastTrack->Frames());
    EXPECT_TRUE(lastTrack->IsReady());
}

}  // namespace
}  // namespace arena
