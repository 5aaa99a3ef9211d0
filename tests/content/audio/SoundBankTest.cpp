/*
 * Follows a SoundBank's sounds through the ways they come to be: made on first use, delivered from
 * outside, or made by a background worker. Each test builds its own bank, so nothing is ready at
 * the start. Work done by the worker is awaited by polling, while samples asked for directly are
 * there when the call returns. The last test lets a track outlive its bank.
 */
#include "content/audio/SoundBank.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicStream.h"
#include "content/audio/MusicTracks.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"
#include "platform/core/Threads.h"

namespace arena {
namespace {

// Polls until done() holds or a minute has passed (sanitizer builds are slow).
bool Eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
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
        EXPECT_TRUE(bank.Music()[i]->IsStreamed());
    }
    // Asking for names, lengths and the streamed flag above must not have set off any work.
    EXPECT_FALSE(bank.Ready()) << "nothing is made or measured before it is needed";
    const auto& gem = bank.Effect(SoundEffects::Id::GemChime);
    EXPECT_FALSE(gem->IsReady());
    // Reading the samples is what makes them, so IsReady() turns from false to true across this
    // line.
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
    // Effects and tracks are numbered from zero in one run, so this index is one past the last
    // track and gives no samples.
    EXPECT_TRUE(SoundBank::Make(SoundEffects::kCount + bank.Music().size()).empty());

    bank.Deliver(gem, AudioClip::Pcm(gemLength, 1234));
    bank.Deliver(boom, AudioClip::Pcm(3, 1234));  // not the clip's length: made as usual
    // Taken at once, so the sound device can have it before its first play.
    EXPECT_TRUE(bank.Effect(SoundEffects::Id::GemChime)->IsReady());
    // This has to come before Samples() is called on the same clip below, since that call would
    // make it ready.
    EXPECT_FALSE(bank.Effect(SoundEffects::Id::FallBoom)->IsReady());
    EXPECT_EQ(bank.Effect(SoundEffects::Id::GemChime)->Samples(), AudioClip::Pcm(gemLength, 1234));
    EXPECT_EQ(bank.Effect(SoundEffects::Id::FallBoom)->Samples(), SoundBank::Make(boom));
    bank.Deliver(gem, AudioClip::Pcm(gemLength, 7));  // too late: the clip keeps its samples
    EXPECT_EQ(bank.Effect(SoundEffects::Id::GemChime)->Samples()[0], 1234);

    // A track's delivery is its level: the track then plays at the delivered gain.
    const float gain = 0.5f;
    AudioClip::Pcm level(2);
    // Copies the float's bytes unchanged into the samples; converting 0.5 to a sample value would
    // lose the gain.
    std::memcpy(level.data(), &gain, sizeof(gain));
    // The first number after the effects is track 0, hence Music()[0] and All()[0] below.
    bank.Deliver(SoundEffects::kCount, level);
    std::promise<float> expected;
    // The value is set before the stream is built, so the reference has its gain at once and
    // measures nothing.
    expected.set_value(gain);
    MusicStream reference(MusicTracks::All()[0], expected.get_future().share());
    std::vector<std::int16_t> heard(2 * 4096);
    std::vector<std::int16_t> wanted(2 * 4096);
    bank.Music()[0]->OpenStream()->Read(heard.data(), 4096);
    reference.Read(wanted.data(), 4096);
    EXPECT_EQ(heard, wanted);
}

TEST(SoundBankTest, TheWorkerMakesTheEffectsFirstThenMeasuresTheMusic) {
    if (!Threads::kAvailable) {
        GTEST_SKIP() << "no threads in the wasm build (the browser makes the music in a web worker)";
    }
    SoundBank bank;
    bank.MakeInBackground();
    // This effect stands for the end of the effects: the loop below does not wait, so it relies on
    // the others being made by the time this one is ready.
    ASSERT_TRUE(
        Eventually([&] { return bank.Effect(SoundEffects::Id::TileSinkBloop)->IsReady(); }));
    // IsReady() makes nothing itself, so a true here is the worker's doing.
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        EXPECT_TRUE(bank.Effect(static_cast<SoundEffects::Id>(i))->IsReady());
    }
    ASSERT_TRUE(Eventually([&] { return bank.Ready(); })) << "the tracks' levels are measured";
}

TEST(SoundBankTest, AWorkerForTheEffectsAloneLeavesTheMusicUntilItIsAskedFor) {
    if (!Threads::kAvailable) {
        GTEST_SKIP() << "no threads in the wasm build (the browser makes the music in a web worker)";
    }
    SoundBank bank;
    bank.MakeInBackground(SoundBank::Sounds::EffectsOnly);
    ASSERT_TRUE(Eventually([&] { return bank.Ready(SoundBank::Sounds::EffectsOnly); }));
    // Without an argument Ready() covers the music too, so it stays false although the effects are
    // done.
    EXPECT_FALSE(bank.Ready()) << "no track's level is measured for a silent run";
    bank.MakeInBackground(SoundBank::Sounds::EffectsOnly);  // asks for nothing new
    // The wider request must still start the measuring, even after a worker has finished the
    // effects.
    bank.MakeInBackground();
    ASSERT_TRUE(Eventually([&] { return bank.Ready(); })) << "asking for the music later measures it";
}

TEST(SoundBankTest, ABankThatGoesAwayEarlyLeavesNoClipWaitingForEver) {
    std::shared_ptr<const AudioClip> lastTrack;
    {
        SoundBank bank;
        bank.MakeInBackground();
        // Sharing ownership keeps the clip alive when the bank is destroyed at the closing brace,
        // just after its worker was started.
        lastTrack = bank.Music().back();
    }
    // Its stream measures the level itself and plays.
    std::vector<std::int16_t> pcm(2 * 32000);
    // A stream still waiting for a level from the vanished bank would hang here.
    lastTrack->OpenStream()->Read(pcm.data(), 32000);
    // The buffer starts as 64000 zeros, so at least one other value shows that the stream wrote
    // sound into it.
    EXPECT_NE(std::count(pcm.begin(), pcm.end(), std::int16_t{0}), static_cast<long>(pcm.size()));
}

}  // namespace
}  // namespace arena
