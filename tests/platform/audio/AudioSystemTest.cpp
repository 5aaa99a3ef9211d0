/*
 * Plays generated tones through AudioSource and checks what the AudioSystem makes of them. With
 * the loopback backend a test pulls the mix itself through RenderSamples and measures each ear's
 * level, so panning, distance, volume and voice use are judged by what would be heard. With the
 * silent backend there is no mix, and playback time follows the deltas given to Runtime::Frame.
 * The remaining tests look at the bookkeeping around the sound: source history, voices taken over,
 * clips preloaded and trimmed, log lines and memory allocations.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>
#include <future>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "support/AllocationCounter.h"
#include "support/Loopback.h"

namespace arena {
namespace {

// Turns seconds into clip samples: a 0.2 s tone has 8820, so a render of 4410 frames at this rate
// hears its first half and never reaches the silence after it.
constexpr int kRate = 44100;

// A mono sine. Its RMS is amplitude / sqrt(2), about 0.35 at the default 0.5, before any panning
// or distance gain.
std::shared_ptr<const AudioClip> Tone(float seconds, float hz = 1000.0f, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
    }
    return AudioClip::Create("tone", samples, 1, kRate);
}

// The RMS level of each channel of a stereo mix.
struct Ears {
    double left = 0.0;
    double right = 0.0;
};

// Takes interleaved left and right samples. Each field first gathers the sum of squares and then
// becomes its root mean. The input must hold at least one frame, since the frame count is the
// divisor.
Ears Rms(const std::vector<float>& stereo) {
    Ears e;
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < frames; ++i) {
        e.left += static_cast<double>(stereo[2 * i]) * stereo[2 * i];
        e.right += static_cast<double>(stereo[2 * i + 1]) * stereo[2 * i + 1];
    }
    e.left = std::sqrt(e.left / static_cast<double>(frames));
    e.right = std::sqrt(e.right / static_cast<double>(frames));
    return e;
}

// A runtime with the loopback device and a listener at the origin facing -z.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ARENA_SKIP_WITHOUT_LOOPBACK();
        AudioSystem::Settings settings;
        settings.backend = AudioBackend::Loopback;
        // Kept small so that a test can use up every voice with a handful of sounds.
        settings.maxVoices = 8;
        audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
        ASSERT_EQ(audio->Backend(), AudioBackend::Loopback);
        camera = GameObject::Create("camera");
        camera->AddComponent<AudioListener>();
    }

    // A blend of 0 makes the sound 2D, heard without regard to position; 1 makes it fully
    // positional. Each call makes a new object, so a test can hold several sources at once.
    AudioSource* Source(const glm::vec3& position, float blend) {
        GameObject* o = GameObject::Create("source");
        o->SetPosition(position);
        auto* s = o->AddComponent<AudioSource>();
        s->SetSpatialBlend(blend);
        return s;
    }

    Runtime rt;
    AudioSystem* audio = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(AudioSystemTest, TwoDimensionalSoundReachesBothEarsAlike) {
    // Far to the right, but 2D: the position must not pan it.
    AudioSource* s = Source({30.0f, 0.0f, 0.0f}, 0.0f);
    s->PlayOneShot(Tone(0.2f));
    const Ears e = Rms(audio->RenderSamples(4410));
    EXPECT_GT(e.left, 0.05);
    EXPECT_NEAR(e.left, e.right, e.left * 0.01);
}

// The side a sound is heard on depends on the listener's rotation as well as on the source's
// position: the third case keeps the source of the first and turns only the listener, and the
// louder ear must swap.
TEST_F(AudioSystemTest, PositionalSoundPansTowardsItsSideOfTheListener) {
    struct Case {
        const char* what;
        glm::vec3 source;
        glm::quat listener;
        bool louderRight;
    };
    const glm::quat facing =
        glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0));  // turned round: +x is now left
    const Case cases[] = {
        {"right of a listener facing -z", {5, 0, 0}, glm::quat(1, 0, 0, 0), true},
        {"left of a listener facing -z", {-5, 0, 0}, glm::quat(1, 0, 0, 0), false},
        {"+x of a listener turned round", {5, 0, 0}, facing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->SetRotation(c.listener);
        AudioSource* s = Source(c.source, 1.0f);
        // The sources are 5 away, inside this minimum, so distance takes nothing off the level and
        // the difference between the ears comes from panning alone.
        s->SetMinDistance(10.0f);
        s->PlayOneShot(Tone(0.2f));
        const Ears e = Rms(audio->RenderSamples(4410));
        const double loud = c.louderRight ? e.right : e.left;
        const double quiet = c.louderRight ? e.left : e.right;
        EXPECT_GT(loud, 0.05);
        EXPECT_GT(loud, 3.0 * quiet);
        // Half of the 0.2 s tone is still to come; left playing, it would mix into the next case.
        s->Stop();
    }
}

// Beyond the minimum the gain is minimum / distance, with the distance held at the maximum: 2 / 4
// gives 0.5, and a source at 20 counts as 8, so 2 / 8 gives 0.25.
TEST_F(AudioSystemTest, DistanceBeyondMinimumHalvesTheLevelPerDoubling) {
    auto levelAt = [&](float distance) {
        // Straight ahead of the listener, so both ears hear it alike and the left one can stand
        // for the level.
        AudioSource* s = Source({0.0f, 0.0f, -distance}, 1.0f);
        s->SetMinDistance(2.0f);
        s->SetMaxDistance(8.0f);
        s->PlayOneShot(Tone(0.2f));
        const Ears e = Rms(audio->RenderSamples(4410));
        s->Stop();
        return e.left;
    };
    const double near = levelAt(1.0f);
    EXPECT_NEAR(levelAt(2.0f), near, near * 0.02);          // inside the minimum: full level
    EXPECT_NEAR(levelAt(4.0f), near * 0.5, near * 0.02);    // twice the minimum: half
    EXPECT_NEAR(levelAt(20.0f), near * 0.25, near * 0.02);  // clamped at the maximum
}

TEST_F(AudioSystemTest, ListenerVolumeZeroSilencesAllButSourcesThatIgnoreIt) {
    AudioListener::SetVolume(0.0f);
    AudioSource* effect = Source({0, 0, 0}, 0.0f);
    AudioSource* music = Source({0, 0, 0}, 0.0f);
    music->SetIgnoreListenerVolume(true);

    effect->PlayOneShot(Tone(0.2f));
    EXPECT_LT(Rms(audio->RenderSamples(4410)).left, 1e-6);
    EXPECT_TRUE(effect->IsPlaying());  // silenced, not stopped
    // Ends the effect so that the next render can hear nothing but the music.
    effect->Stop();

    music->SetClip(Tone(0.2f));
    music->Play();
    EXPECT_GT(Rms(audio->RenderSamples(4410)).left, 0.05);
    EXPECT_FLOAT_EQ(music->AudibleVolume(), 1.0f);
    EXPECT_FLOAT_EQ(effect->AudibleVolume(), 0.0f);
}

TEST_F(AudioSystemTest, VolumeChangesReachPlayingSoundsAtTheEndOfTheFrame) {
    AudioSource* music = Source({0, 0, 0}, 0.0f);
    music->SetClip(Tone(1.0f));
    music->SetLoop(true);
    music->Play();
    // 2205 frames are 0.05 s, or 50 whole periods of the 1000 Hz tone. The RMS over whole periods
    // does not depend on where in the wave the render starts, so later renders can be compared
    // with this one.
    const double full = Rms(audio->RenderSamples(2205)).left;
    // The device glides to a new gain within one mix, so each check skips that mix.
    music->SetVolume(0.0f);
    // The new volume is checked after a frame has run, since that is when it is passed on to
    // sounds already playing.
    rt.Frame(1.0f / 60.0f);
    audio->RenderSamples(64);
    EXPECT_LT(Rms(audio->RenderSamples(2205)).left, 1e-6);
    music->SetVolume(1.0f);
    rt.Frame(1.0f / 60.0f);
    audio->RenderSamples(64);
    EXPECT_NEAR(Rms(audio->RenderSamples(2205)).left, full, full * 0.02);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSystemTest, OneShotsLayerOverThePlayingClipAndEndByThemselves) {
    AudioSource* s = Source({0, 0, 0}, 0.0f);
    s->SetClip(Tone(1.0f, 500.0f, 0.3f));
    s->SetLoop(true);
    s->Play();
    const double alone = Rms(audio->RenderSamples(2205)).left;
    // Two tones of equal amplitude at different frequencies add in power, so together they should
    // measure about sqrt(2), or 1.41, times one alone. The bound of 1.2 leaves room below that.
    s->PlayOneShot(Tone(0.1f, 1500.0f, 0.3f));
    const double both = Rms(audio->RenderSamples(2205)).left;
    EXPECT_GT(both, alone * 1.2);
    EXPECT_EQ(audio->ActiveVoices(), 2);

    // The one-shot lasts 4410 frames and 2205 have been heard already.
    audio->RenderSamples(4410);  // past the one-shot's end
    EXPECT_EQ(audio->ActiveVoices(), 1);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(s->PlaybackTime(), 0.0f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST_F(AudioSystemTest, TheOldestOneShotGivesWayWhenEveryVoiceIsBusy) {
    AudioSource* looping = Source({0, 0, 0}, 0.0f);
    looping->SetClip(Tone(1.0f));
    looping->SetLoop(true);
    looping->Play();
    AudioSource* s = Source({0, 0, 0}, 0.0f);
    auto clip = Tone(0.5f);
    // With the looping clip this asks for capacity + 4 sounds at once, so exactly four one-shots
    // must give way, whatever the capacity is.
    for (int i = 0; i < audio->VoiceCapacity() + 3; ++i) {
        s->PlayOneShot(clip);
    }
    EXPECT_EQ(audio->ActiveVoices(), audio->VoiceCapacity());
    EXPECT_EQ(audio->VoicesStolen(), 4);
    EXPECT_TRUE(looping->IsPlaying());  // the played clip is never taken
    // Plays are counted when they are made, so one-shots that later lost their voice still count.
    EXPECT_EQ(s->PlayCount(), audio->VoiceCapacity() + 3);
}

TEST_F(AudioSystemTest, DisablingOrPausingASourceHoldsItsSound) {
    AudioSource* s = Source({0, 0, 0}, 0.0f);
    s->SetClip(Tone(1.0f));
    s->Play();
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_LT(Rms(audio->RenderSamples(2205)).left, 1e-6);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_GT(Rms(audio->RenderSamples(2205)).left, 0.05);

    // Deactivating the owner holds the sound just as Pause does, and from then on Play is refused:
    // the refusal goes into the history and the log.
    s->Owner()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    const int lines = Log::LineCount();
    s->Play();
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Log::LineCount(), lines + 1);  // one line, however often it is asked
    EXPECT_EQ(s->History().back().kind, AudioSourceEvent::Kind::Refused);
}

TEST_F(AudioSystemTest, HistoryKeepsTheLastOperationsInOrder) {
    AudioSource* s = Source({1, 2, 3}, 1.0f);
    auto gem = Tone(0.1f);
    // The history stores the volume a sound was played at, source volume times one-shot scale,
    // here 0.5 * 0.5 = 0.25. Setting the volume is not an operation of its own, which is why three
    // entries are expected and not four.
    s->SetVolume(0.5f);
    s->PlayOneShot(gem, 0.5f);
    s->Pause();
    s->Stop();
    std::vector<AudioSourceEvent> h = s->History();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, AudioSourceEvent::Kind::PlayOneShot);
    EXPECT_EQ(h[0].clip, gem);
    EXPECT_FLOAT_EQ(h[0].volume, 0.25f);
    EXPECT_EQ(h[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(h[1].kind, AudioSourceEvent::Kind::Pause);
    EXPECT_EQ(h[2].kind, AudioSourceEvent::Kind::Stop);

    // Five more than the history can hold, so the first three entries and the oldest of these
    // stops drop out and the front is a Stop. The total count keeps growing: 3 + kHistorySize + 5
    // is kHistorySize + 8. A stop with nothing playing is recorded too.
    for (int i = 0; i < AudioSource::kHistorySize + 5; ++i) {
        s->Stop();
    }
    h = s->History();
    EXPECT_EQ(h.size(), static_cast<size_t>(AudioSource::kHistorySize));
    EXPECT_EQ(s->HistoryCount(), AudioSource::kHistorySize + 8);
    EXPECT_EQ(h.front().kind, AudioSourceEvent::Kind::Stop);
}

TEST_F(AudioSystemTest, ClipsNobodyHoldsLeaveTheDeviceOnTrim) {
    AudioSource* s = Source({0, 0, 0}, 0.0f);
    // The clip is a temporary, so once the sound has ended the source's history is what keeps it
    // alive.
    s->PlayOneShot(Tone(0.05f));
    audio->RenderSamples(4410);
    EXPECT_EQ(audio->ActiveVoices(), 0);
    EXPECT_EQ(audio->Trim(), 0);  // the history still holds the clip
    // Enough stops to push the PlayOneShot entry, and its hold on the clip, out of the history.
    for (int i = 0; i < AudioSource::kHistorySize; ++i) {
        s->Stop();
    }
    // Trim returns the bytes released: 0.05 s is 2205 mono samples of two bytes each, 4410 in all.
    EXPECT_EQ(audio->Trim(), static_cast<long>(0.05f * kRate) * 2);
}

// Preloaded clips reach the device one a frame, a clip still being made once it is made, and
// play like any other; clips nobody holds any more are dropped from the queue.
TEST_F(AudioSystemTest, PreloadedClipsGoToTheDeviceOneAFrameOnceMade) {
    AudioSource* s = Source({0, 0, 0}, 0.0f);
    std::vector<std::shared_ptr<const AudioClip>> clips = {Tone(0.05f), Tone(0.1f), Tone(0.02f)};
    // The promise stands for a clip still being made: until it is given its samples, the clip
    // cannot go to the device.
    std::promise<AudioClip::Pcm> made;
    auto later = AudioClip::CreateDeferred("later", 441, 1, kRate, made.get_future().share());
    auto dropped = Tone(0.2f);
    for (const auto& clip : {later, clips[0], clips[1], clips[0], dropped, clips[2]}) {
        s->Preload(clip);
    }
    EXPECT_EQ(audio->PreloadsWaiting(), 5);  // the same clip twice is one
    // Gives up the last hold on this clip while it is still queued. The copies in the loop's list
    // are already gone by now.
    dropped.reset();
    std::vector<int> waiting;
    for (int frame = 0; frame < 4; ++frame) {
        rt.Frame(1.0f / 60.0f);
        waiting.push_back(audio->PreloadsWaiting());
    }
    // The first frame passes over the unfinished clip and sends clips[0], the second sends
    // clips[1]. The third discards the dropped clip and still sends clips[2], which leaves the
    // unfinished one waiting, and the fourth has nothing it can send.
    EXPECT_EQ(waiting, (std::vector<int>{4, 3, 1, 1}));  // the dropped one goes without a frame of its own
    made.set_value(AudioClip::Pcm(441, 1000));
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(audio->PreloadsWaiting(), 0);

    s->PlayOneShot(clips[1]);
    EXPECT_GT(Rms(audio->RenderSamples(2205)).left, 0.05);
    // The one-shot put clips[1] into the history, so it has to be pushed out before Trim can
    // release that clip.
    for (int i = 0; i < AudioSource::kHistorySize; ++i) {
        s->Stop();
    }
    clips.clear();
    later.reset();
    // Every clip that reached the device, at two bytes a sample: 2205 + 4410 + 882 + 441 samples
    // make 15876 bytes. The dropped clip adds nothing, as it never got there.
    EXPECT_EQ(audio->Trim(), (static_cast<long>(0.05f * kRate) + static_cast<long>(0.1f * kRate) +
                              static_cast<long>(0.02f * kRate) + 441) * 2);
}

// A source keeps what it was set up for between plays (its buffer, panning, looping), and a
// voice that played one kind of sound must still play the next exactly as that one asks.
TEST(AudioSystemVoiceReuseTest, OneVoicePlaysEachSoundAsItAsks) {
    ARENA_SKIP_WITHOUT_LOOPBACK();
    Runtime rt;
    AudioSystem::Settings settings;
    settings.backend = AudioBackend::Loopback;
    // With a single voice every sound must reuse the one before it, so any setting left over from
    // the last sound would show in the next.
    settings.maxVoices = 1;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
    GameObject::Create("camera")->AddComponent<AudioListener>();
    auto source = [](const glm::vec3& at, float blend) {
        GameObject* o = GameObject::Create("source");
        o->SetPosition(at);
        auto* s = o->AddComponent<AudioSource>();
        s->SetSpatialBlend(blend);
        s->SetMinDistance(10.0f);
        return s;
    };
    AudioSource* right = source({5, 0, 0}, 1.0f);
    AudioSource* flat = source({30, 0, 0}, 0.0f);
    auto loud = Tone(0.1f, 1000.0f, 0.5f);
    auto quiet = Tone(0.1f, 1000.0f, 0.1f);
    struct Step {
        const char* what;
        AudioSource* source;
        std::shared_ptr<const AudioClip> clip;
        // The two 2D levels keep the ratio of their clips' amplitudes: 0.5 to 0.1, as 0.25 to
        // 0.05.
        double level;  // the louder ear's, within a fifth
        bool panned;
    };
    // The order matters: positional and 2D sounds alternate and the clip changes between them,
    // while the second step repeats the first unchanged, the case where there is nothing to set up
    // anew.
    const Step steps[] = {
        {"positional, loud", right, loud, 0.30, true},
        {"the same clip again", right, loud, 0.30, true},
        {"2D, another clip", flat, quiet, 0.05, false},
        {"positional again", right, loud, 0.30, true},
        {"2D, the loud clip", flat, loud, 0.25, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.source->PlayOneShot(step.clip);
        const Ears e = Rms(audio->RenderSamples(2205));
        const double louder = std::max(e.left, e.right);
        EXPECT_NEAR(louder, step.level, step.level * 0.2);
        if (step.panned) {
            EXPECT_GT(e.right, 3.0 * e.left);
        } else {
            EXPECT_NEAR(e.left, e.right, e.left * 0.01);
        }
        // Each clip has 4410 frames, 2205 of them heard above, so this render runs well past the
        // end.
        audio->RenderSamples(4410);  // past its end: the voice is free for the next
        EXPECT_EQ(audio->ActiveVoices(), 0);
    }

    // A clip played again while it sounds starts again from its beginning, and a looping clip
    // after one-shots loops.
    flat->SetClip(Tone(0.5f));
    flat->SetLoop(true);
    flat->Play();
    // Moves 0.2 s into the clip, so the time check below fails if the second Play merely carries
    // on.
    audio->RenderSamples(8820);
    flat->Play();
    EXPECT_LT(flat->PlaybackTime(), 0.02f);
    // A full second is twice the clip's length, so the sound is still there only if it loops.
    audio->RenderSamples(44100);
    EXPECT_TRUE(flat->IsPlaying());
    EXPECT_GT(Rms(audio->RenderSamples(2205)).left, 0.05);
}

// Once its voices exist and the clip is loaded, playing one-shots, moving sources and running
// frames must not touch the heap, with or without a mix.
TEST(AudioSystemWarmTest, PlayingOnAWarmSystemAllocatesNothing) {
    for (AudioBackend backend : {AudioBackend::Loopback, AudioBackend::Silent}) {
        SCOPED_TRACE(backend == AudioBackend::Loopback ? "loopback" : "silent");
        Runtime rt;
        AudioSystem::Settings settings;
        settings.backend = backend;
        settings.maxVoices = 8;
        AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
        GameObject::Create("camera")->AddComponent<AudioListener>();
        std::vector<AudioSource*> pool;
        for (int i = 0; i < 4; ++i) {
            GameObject* o = GameObject::Create("pool");
            o->SetPosition({static_cast<float>(i), 0.0f, -2.0f});
            pool.push_back(o->AddComponent<AudioSource>());
            pool.back()->SetSpatialBlend(1.0f);
        }
        auto clip = Tone(0.05f);
        auto play = [&](int count) {
            for (int i = 0; i < count; ++i) {
                // The four sources take turns and share one clip, and each moves to a distance of
                // 0 to 6 after its play, so position updates are part of what is measured.
                pool[static_cast<size_t>(i) % pool.size()]->PlayOneShot(clip);
                pool[static_cast<size_t>(i) % pool.size()]->Owner()->SetPosition(
                    {0.0f, 0.0f, -static_cast<float>(i % 7)});
                rt.Frame(1.0f / 60.0f);
            }
        };
        play(32);  // warm: every voice made, the clip on the device
        // Made after the warm-up, so that the allocations of the first plays are not counted.
        test::AllocationCounter counter;
        play(200);  // voices given way and voices run out, again and again
        EXPECT_EQ(counter.Count(), 0);
        EXPECT_GT(audio->ActiveVoices(), 0);
    }
}

// --- Without a device -----------------------------------------------------------------

TEST(AudioSystemSilentTest, SoundsKeepTimeOnTheFrameClock) {
    Runtime rt;
    AudioSystem::Settings settings;
    settings.backend = AudioBackend::Silent;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
    auto* once = GameObject::Create("once")->AddComponent<AudioSource>();
    auto* looping = GameObject::Create("loop")->AddComponent<AudioSource>();
    once->SetClip(Tone(0.5f));
    once->SetPitch(2.0f);  // over in 0.25 s
    looping->SetClip(Tone(0.5f));
    looping->SetLoop(true);
    once->Play();
    looping->Play();
    // Twelve frames of 0.02 s come to 0.24 s, just short of the 0.25 s that the clip lasts at
    // double pitch; the two frames after them pass it at 0.28 s.
    for (int i = 0; i < 12; ++i) {
        rt.Frame(0.02f);
    }
    EXPECT_TRUE(once->IsPlaying());
    for (int i = 0; i < 2; ++i) {
        rt.Frame(0.02f);
    }
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_NEAR(looping->PlaybackTime(), 0.28f, 0.001f);
    // Pausing the whole system stops the clock of its sounds: the 0.1 s frame that follows must
    // not move the playback time.
    audio->Pause();
    rt.Frame(0.1f);
    EXPECT_NEAR(looping->PlaybackTime(), 0.28f, 0.001f);
    audio->Resume();
    // 0.28 + 0.25 is 0.53 s, which wraps at the clip's 0.5 s to 0.03.
    rt.Frame(0.25f);
    EXPECT_NEAR(looping->PlaybackTime(), 0.03f, 0.001f);  // wrapped round the loop
}

TEST(AudioSystemSilentTest, NoSoundDeviceMeansOneLogLineAndASilentGame) {
    // Read before the system is added, because the one line expected is logged while it looks for
    // a device.
    const int lines = Log::LineCount();
    Runtime rt;
    // The default settings ask for a real device, so the outcome depends on the machine and the
    // test is skipped where one is found.
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>());
    if (audio->Backend() == AudioBackend::Device) {
        GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_EQ(audio->Backend(), AudioBackend::Silent);
    EXPECT_EQ(Log::LineCount(), lines + 1);
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->PlayOneShot(Tone(0.1f));
    EXPECT_TRUE(s->IsPlaying());
    // Longer than the 0.1 s clip: even without a device a one-shot ends by the frame clock.
    rt.Frame(0.2f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Log::LineCount(), lines + 1);
}

// With no system added, the source alone has to answer for whether it is playing and how often it
// was played.
TEST(AudioSystemSilentTest, SourcesWithoutAnAudioSystemKeepTheirState) {
    Runtime rt;
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->SetClip(Tone(0.1f));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->PlayCount(), 1);
}

}  // namespace
}  // namespace arena
