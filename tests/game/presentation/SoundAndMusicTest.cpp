/*
 * Checks how matches draw their music from a cycle of tracks and how arena sounds share five
 * sources. The music tests call PlayMusic or updateMusicID and read the outcome in Cycle(), whose
 * used flags and current track belong to the Runtime and not to the scene. The sound tests call
 * AudioManager's Play methods and read back the positions, play counts and history of the sources.
 * The managers are reached through Instance(), so each test builds its own arena first.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/presentation/AudioManager.h"
#include "game/presentation/MusicManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "game/presentation/PresentationArena.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena::test {
namespace {

// Looked up anew on each call, so no test holds on to a manager across a scene load.
MusicManager* Music() {
    return MusicManager::Instance();
}

// This is a reference to the current run's cycle: tests write through it to set up a state, and it
// changes target while an inner Runtime exists.
MusicManager::TrackCycle& Cycle() {
    return MusicManager::Cycle();
}

// The track the music source was last started with.
int TrackPlaying() {
    for (size_t i = 0; i < Music()->musicList.size(); ++i) {
        if (Music()->music->Clip() == Music()->musicList[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(Music, FiveMatchesPlayFiveTracksThenANewCycleBegins) {
    PresentationArena arena;
    ASSERT_EQ(Music()->musicList.size(), 5u);
    arena.ToGo();  // the countdown starts the first match's music
    EXPECT_TRUE(Music()->music->IsPlaying());
    std::set<int> played{TrackPlaying()};
    // The set has a single element here, so this compares the clip on the source with the track
    // the cycle says it chose.
    EXPECT_EQ(*played.begin(), Cycle().currentTrackID);
    // Starts at 1 because the countdown already played the first of the five.
    for (int match = 1; match < 5; ++match) {
        Music()->PlayMusic();
        EXPECT_EQ(TrackPlaying(), Cycle().currentTrackID);
        played.insert(Cycle().currentTrackID);
    }
    EXPECT_EQ(played.size(), 5u) << "no track repeats within a cycle";
    Music()->PlayMusic();
    // After five matches all five flags are set. The sixth clears them and marks its own track, so
    // exactly one is left.
    int used = 0;
    for (bool flag : Cycle().isUsedMusic) {
        used += flag ? 1 : 0;
    }
    EXPECT_EQ(used, 1) << "the sixth match starts a new cycle";
    EXPECT_TRUE(Music()->music->IgnoreListenerVolume());
}

TEST(Music, AfterThreeUsedDrawsTheLowestUnusedTrackIsTaken) {
    PresentationArena arena;
    // A seed whose next three draws in [0, 5) all land on the used tracks 0, 1 and 3.
    uint32_t seed = 1;
    // If the draws are even, 3 * 3 * 3 = 27 of the 125 possible triples qualify, about one seed in
    // five, so the search ends quickly.
    for (;; ++seed) {
        Random::InitState(seed);
        bool allUsed = true;
        for (int draw = 0; draw < 3; ++draw) {
            const int t = Random::Range(0, 5);
            allUsed = allUsed && (t == 0 || t == 1 || t == 3);
        }
        if (allUsed) {
            break;
        }
    }
    // Tracks 2 and 4 are free, so the lowest unused one is 2.
    Cycle().isUsedMusic = {true, true, false, true, false};
    // The search has used up the draws of this seed. Seeding again makes updateMusicID meet the
    // same three, all of them on used tracks.
    Random::InitState(seed);
    Music()->updateMusicID();
    EXPECT_EQ(Cycle().currentTrackID, 2);
}

// The cycle is the run's: reloading the arena keeps it, a new runtime starts its own.
TEST(Music, TheCycleGoesOnAcrossSceneLoadsAndEachRunHasItsOwn) {
    auto Used = [] {
        int used = 0;
        for (bool flag : Cycle().isUsedMusic) {
            used += flag ? 1 : 0;
        }
        return used;
    };
    PresentationArena arena;
    Music()->PlayMusic();
    Music()->PlayMusic();
    ASSERT_EQ(Used(), 2);
    arena.game.rt.LoadScene("map1");
    // A few frames let the load take effect before the manager is looked up again.
    arena.Run(0.1);
    ASSERT_NE(Music(), nullptr);
    Music()->PlayMusic();
    EXPECT_EQ(Used(), 3) << "the reloaded scene goes on with the same cycle";
    {
        Runtime inner;
        EXPECT_EQ(Used(), 0) << "a new run starts a fresh cycle";
        // Filling the inner cycle would show up as five used tracks outside if the two runs shared
        // their flags; the count of 3 below shows that they do not.
        Cycle().isUsedMusic.fill(true);
    }
    EXPECT_EQ(Used(), 3) << "and leaves the outer run's cycle alone";
}

TEST(Music, WithOneTrackEveryMatchPlaysIt) {
    PresentationArena arena;
    // The list shrinks to one track while the flag array keeps its size, so a choice made from the
    // flags alone could point past the end of the list.
    Music()->musicList.resize(1);
    for (int match = 0; match < 3; ++match) {
        Music()->PlayMusic();
        EXPECT_EQ(Cycle().currentTrackID, 0);
        EXPECT_EQ(TrackPlaying(), 0);
    }
}

TEST(Sound, TheSixthArenaSoundReusesSourceZeroWithoutStoppingIt) {
    PresentationArena arena;
    AudioManager* audio = AudioManager::Instance();
    ASSERT_EQ(audio->sounds.size(), 5u);
    // Starting from a known slot makes the order predictable: the six sounds go to sources 0, 1,
    // 2, 3, 4 and 0 again, which leaves soundID at 1.
    audio->soundID = 0;
    const long before = audio->sounds[0]->PlayCount();
    // All six spots differ, so a source's position tells which call used it last.
    const glm::vec3 spots[] = {{1, 2, 3}, {4, 2, 6}, {7, 2, 9}, {10, 2, 12}, {13, 2, 15}, {16, 2, 18}};
    audio->PlayGemSound(spots[0]);
    audio->PlayMagnetSound(spots[1]);
    audio->PlayBoomSound(spots[2]);
    audio->PlayBlockRestSound(spots[3]);
    audio->PlayGemSound(spots[4]);
    audio->PlayGemSound(spots[5]);
    EXPECT_EQ(audio->soundID, 1);
    EXPECT_EQ(audio->sounds[0]->Owner()->Position(), spots[5]);
    EXPECT_EQ(audio->sounds[4]->Owner()->Position(), spots[4]);
    // Source 0 took the first and the sixth sound. The count is relative because the launch may
    // already have played something on it.
    EXPECT_EQ(audio->sounds[0]->PlayCount(), before + 2);
    const std::vector<AudioSourceEvent> history = audio->sounds[0]->History();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history.back().kind, AudioSourceEvent::Kind::PlayOneShot) << "a one-shot, layered on what sounds";
    EXPECT_EQ(history.back().clip, audio->GemClip);
    EXPECT_EQ(history.back().position, spots[5]);
    EXPECT_EQ(audio->sounds[2]->History().back().clip, audio->BoomClip);
}

TEST(Sound, TheSoundAndMusicSwitchesMuteEachOtherNot) {
    PresentationArena arena;
    AudioManager* audio = AudioManager::Instance();
    Music()->PlayMusic();
    const struct {
        bool sound;
        bool music;
    } kCases[] = {{false, true}, {true, false}, {true, true}};
    // The switches are tried one at a time and then both on, so the interface click at the end of
    // the test is played with the sound enabled.
    for (const auto& c : kCases) {
        audio->setSound(c.sound);
        Music()->setMusic(c.music);
        EXPECT_EQ(audio->sound->AudibleVolume() > 0.0f, c.sound) << c.sound << c.music;
        EXPECT_EQ(audio->sounds[0]->AudibleVolume() > 0.0f || !c.sound, true);
        EXPECT_EQ(Music()->music->AudibleVolume() > 0.0f, c.music) << c.sound << c.music;
        EXPECT_TRUE(Music()->music->IsPlaying()) << "silenced music keeps playing";
    }
    // The interface sounds are the builder's list and the ids the code's own: one past it is a slip.
    test::ExpectProgrammerError([audio] { audio->PlayUI(2); }, "AudioManager: no interface sound 2");
    // Counted after the refused call, so only the valid id 1, the last entry of UIClip, can
    // account for the rise.
    const long clicks = audio->sound->PlayCount();
    audio->PlayUI(1);
    EXPECT_EQ(audio->sound->PlayCount(), clicks + 1);
    EXPECT_EQ(audio->sound->History().back().clip, audio->UIClip[1]);
}

}  // namespace
}  // namespace arena::test
