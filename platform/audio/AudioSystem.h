#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMix.h"
#include "platform/audio/StreamFeed.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/EngineSystem.h"

namespace arena {

class AudioClip;
class AudioSource;
class OpenAlDevice;
class StreamWorker;

// Where the mix goes.
enum class AudioBackend {
    Device,    // the default sound output; falls back to Silent (one log line) when there is none
    Loopback,  // an OpenAL loopback device, rendered on request or captured to a WAV file
    Silent,    // no device: sources keep time on the frame clock and nothing is heard
};

// The audio engine system: lends voices to AudioSources, keeps them in step
// with their objects and the AudioListener at the end of every frame, and
// feeds the OpenAL device. Add it to the runtime, which owns it, before the
// scenes are built. Voices are made once, up to a fixed number, and reused, so
// playing a sound allocates nothing once every clip has been heard once.
// Streamed clips (the music) are queued to the device a chunk at a time from a
// small ring that the sound worker thread keeps made ahead; the loopback
// device, which renders on request, makes its chunks on the asking thread.
class AudioSystem : public EngineSystem {
public:
    struct Settings {
        AudioBackend backend = AudioBackend::Device;
        int maxVoices = 64;      // sounds that can play at once; the oldest one-shot gives way
        int sampleRate = 44100;  // the loopback mix rate (captures are written at this rate)
    };

    AudioSystem();
    explicit AudioSystem(const Settings& settings);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override;

    // What actually runs (Silent when the default device could not be opened).
    AudioBackend Backend() const { return backend_; }
    int SampleRate() const { return settings_.sampleRate; }

    // Test mode (Loopback): mixes frames of everything playing, as interleaved stereo floats.
    // Other back ends log one line and return silence.
    std::vector<float> RenderSamples(int frames);

    // Renders the game's audio into a 44.1 kHz stereo 16-bit WAV in game time: every frame
    // adds its unscaled delta worth of samples (sound ignores the time scale, as it does when
    // heard). Switches to the loopback device, and what plays carries on; false with one log
    // line when the file or the device cannot be had.
    bool StartCapture(const std::string& path);
    // Completes the file (also done on destruction).
    void StopCapture();
    bool Capturing() const { return wav_.IsOpen(); }
    // Frames written to the capture file so far.
    long CapturedFrames() const { return static_cast<long>(wav_.FramesWritten()); }

    // Holds all sound (the application lost focus), and continues it. Browsers keep sound
    // blocked until the player first touches the screen: the input side calls Resume then.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    // Holds the sound worker, and lets it go: while the game starts, the first picture wants every
    // core, and the music only starts once its first chunk is made. Nothing to hold where
    // chunks are made on the frame (the loopback device, builds without threads).
    void HoldStreams(bool held);

    // Voices sounding now, the fixed limit, and sounds that had to give way or were dropped.
    int ActiveVoices() const { return static_cast<int>(active_.size()); }
    int VoiceCapacity() const { return static_cast<int>(voices_.size()); }
    long VoicesStolen() const { return stolen_; }
    long SoundsDropped() const { return dropped_; }

    // Hands a clip to the device ahead of its first play: uploading a clip can take a frame's
    // time (the browser's copies every sample), so preloaded clips go up one a frame, at the end
    // of frames, once their samples are made (a clip still being made waits its turn). Streamed
    // clips and a game without a device need nothing. The clip is not kept alive by this.
    void Preload(const std::shared_ptr<const AudioClip>& clip);
    // Clips preloaded but not on the device yet.
    int PreloadsWaiting() const { return static_cast<int>(preloads_.size()); }

    void OnFrameEnd() override;
    long Trim() override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* owner = nullptr;  // null when free
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        double cursor =
            0.0;  // frames into the clip, kept by the silent clock and across device switches
        long serial = 0;  // start order: the oldest one-shot gives way first
        unsigned al = 0;  // the OpenAL source, made on first use and kept
        // The clip buffer left on the source after it played: playing the same clip again
        // binds nothing (in the browser every device call runs JavaScript, and binding a
        // buffer there also rebuilds the source's panning). Trim takes it off before deleting.
        unsigned bound = 0;
        bool sounding = false;  // the device source may be playing or paused
        // What the device was last told, so an unchanged voice costs no device calls. The
        // source keeps these across plays.
        float sentGain = -1.0f;
        float sentPitch = -1.0f;
        glm::vec3 sentDirection{0.0f};
        int sentFlags = -1;
        // A streamed clip's ring and the device buffers its chunks go into, in ring order.
        std::shared_ptr<StreamFeed> feed;
        std::array<unsigned, StreamFeed::kChunks> streamBuffers{};
    };
    struct Upload {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        unsigned buffer = 0;
    };

    // Called by AudioSource.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void StartVoice(AudioSource* source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                    float scale);
    void StopVoices(AudioSource* source);
    void PauseVoices(AudioSource* source, bool paused);
    bool Sounding(const AudioSource* source) const;
    float VoiceTime(int index) const;

    void Open(AudioBackend backend);
    void CloseDevice();
    bool SwitchTo(AudioBackend backend);
    // A free voice, preferring one whose source was last set up like positional and last played
    // clip (fewer device calls to set it up again); -1 when every voice is a played clip's.
    int AcquireVoice(bool positional, const AudioClip* clip);
    void ReleaseVoice(int index);
    void BindVoice(Voice& voice);
    void SetBuffer(Voice& voice, unsigned buffer);
    void ResetSent(Voice& voice);
    void ApplyVoice(Voice& voice, const AudioMix::Ear& ear);
    void SyncVoices(double elapsedSeconds);
    unsigned BufferOf(const std::shared_ptr<const AudioClip>& clip);
    bool Uploaded(const AudioClip* clip) const;
    void UploadOnePreload();
    bool UsesWorker() const;
    void BindStream(Voice& voice);
    void DropStream(Voice& voice);
    void QueueMade(Voice& voice);
    bool ServeStream(Voice& voice);
    void TopUpStreams();
    void DeleteUploads();
    // Takes a clip's buffer off the sources it was left on, before it is deleted.
    void Unbind(unsigned buffer);
    void CaptureFrame();

    Settings settings_;
    AudioBackend backend_ = AudioBackend::Silent;
    std::unique_ptr<OpenAlDevice> device_;
    std::vector<AudioSource*> sources_;  // every awake source, so none outlives its system unaware
    std::vector<Voice> voices_;
    std::vector<int> active_;
    std::vector<int> free_;
    std::vector<Upload> uploads_;
    std::vector<std::weak_ptr<const AudioClip>> preloads_;
    std::unique_ptr<StreamWorker> worker_;
    bool streamsHeld_ = false;
    long serial_ = 0;
    long stolen_ = 0;
    long dropped_ = 0;
    bool dropLogged_ = false;
    bool renderLogged_ = false;
    bool paused_ = false;

    WavWriter wav_;
    double captureDebt_ = 0.0;  // fractional frames carried to the next frame
    std::vector<float> scratch_;
};

}  // namespace arena
