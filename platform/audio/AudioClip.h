#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace arena {

class AudioStream;

// A sound in memory: interleaved PCM frames, a channel count (1 or 2) and a
// sample rate. Clips are shared: sources, voices and scene data hold
// std::shared_ptr<const AudioClip>, and the clip lives as long as any holder.
//
// Samples are kept as 16-bit PCM, the format the device receives, so a minute
// of stereo music costs half what floats would; the interface speaks floats.
// A deferred clip knows its length at once and gets its samples later (from a
// worker thread): whoever first needs the samples waits for them. A streamed
// clip keeps no samples at all: every voice playing it opens its own stream.
class AudioClip {
public:
    using Pcm = std::vector<std::int16_t>;
    using StreamOpener = std::function<std::unique_ptr<AudioStream>()>;

    // A clip from interleaved float samples in [-1, 1] (clamped); channels is 1 or 2,
    // anything else, or a sample rate below 1, gives an empty clip and one log line.
    static std::shared_ptr<const AudioClip> Create(std::string name,
                                                   const std::vector<float>& samples, int channels,
                                                   int sampleRate);
    // A clip whose samples are still being made; frames is its length in frames, and the
    // future must deliver frames * channels samples (readers never go past what it delivers).
    static std::shared_ptr<const AudioClip> CreateDeferred(std::string name, std::size_t frames,
                                                           int channels, int sampleRate,
                                                           std::shared_future<Pcm> samples);
    // A clip made as it plays: frames is the length of its loop, and open starts a new stream
    // from the clip's beginning (it must not return null).
    static std::shared_ptr<const AudioClip> CreateStreamed(std::string name, std::size_t frames,
                                                           int channels, int sampleRate,
                                                           StreamOpener open);
    // Converts float samples to the stored format (what a deferred clip's maker returns).
    static Pcm ToPcm(const std::vector<float>& samples);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Length in frames (one sample per channel) and in seconds; known without waiting.
    std::size_t Frames() const { return frames_; }
    double Length() const;

    // True once the samples are there (always for clips made by Create and streamed clips).
    bool IsReady() const;
    // The interleaved 16-bit samples (Frames() * Channels() of them); waits for a deferred clip.
    // Thread-safe: the samples never change once delivered. Empty for a streamed clip.
    const Pcm& Samples() const;
    // One sample as a float in [-1, 1]; waits for a deferred clip (0 for a streamed clip).
    float Sample(std::size_t frame, int channel) const;

    bool IsStreamed() const { return open_ != nullptr; }
    // A new stream from the clip's beginning; null for a clip that is not streamed.
    std::unique_ptr<AudioStream> OpenStream() const;

private:
    AudioClip(std::string name, std::size_t frames, int channels, int sampleRate);

    std::string name_;
    std::size_t frames_ = 0;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::shared_future<Pcm> samples_;
    StreamOpener open_;
};

}  // namespace arena
