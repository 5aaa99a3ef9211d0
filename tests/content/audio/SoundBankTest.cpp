#include "content/audio/SoundBank.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"

namespace arena {
namespace {

TEST(SoundBankTest, ClipsExistAtOnceWithTheirLengthsAndFillInLater) {
    SoundBank& bank = SoundBank::Shared();
    EXPECT_EQ(bank.Ui(0), bank.Effect(SoundEffects::Id::SelectClick));
    EXPECT_EQ(bank.Ui(1), bank.Effect(SoundEffects::Id::CloseClick));
    EXPECT_EQ(bank.Ui(2), nullptr);
    const std::vector<MusicStyle> styles = MusicTracks::All();
    ASSERT_EQ(bank.Music().size(), styles.size());
    for (size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(bank.Music()[i]->Frames(), MusicComposer::LoopFrames(styles[i]));
        EXPECT_EQ(bank.Music()[i]->Name(), styles[i].name);
    }
    // Asking for the samples waits for them, and they are all there.
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        const auto id = static_cast<SoundEffects::Id>(i);
        const auto& clip = bank.Effect(id);
        EXPECT_EQ(clip->Samples().size(), SoundEffects::Frames(id));
        EXPECT_TRUE(clip->IsReady());
    }
    EXPECT_EQ(bank.Music().back()->Samples().size(), 2 * bank.Music().back()->Frames());
    EXPECT_TRUE(bank.Ready());
}

TEST(SoundBankTest, ABankThatGoesAwayEarlyLeavesNoClipWaitingForEver) {
    std::shared_ptr<const AudioClip> lastTrack;
    {
        SoundBank bank;
        lastTrack = bank.Music().back();
    }
    ASSERT_TRUE(lastTrack->IsReady());
    EXPECT_EQ(lastTrack->Samples().size(), 2 * lastTrack->Frames());
}

}  // namespace
}  // namespace arena
