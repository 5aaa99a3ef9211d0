/*
 * Builds clips in three ways that share one shape: a fixed length and format, a shared future of
 * 16-bit samples, and an optional stream opener. Ready-made and streamed clips get a future that
 * is already fulfilled, so readers treat them like deferred ones and only a deferred clip can
 * block. A bad format yields a clip of zero frames with a usable channel count and rate, which
 * keeps the later arithmetic valid.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/audio/AudioStream.h"
#include "platform/core/Log.h"

namespace arena {
namespace {

// The future keeps the value alive after the local promise is gone, so waiting on it returns at
// once.
std::shared_future<AudioClip::Pcm> ReadyFuture(AudioClip::Pcm pcm) {
    std::promise<AudioClip::Pcm> promise;
    promise.set_value(std::move(pcm));
    return promise.get_future().share();
}

bool ValidFormat(const std::string& name, int channels, int sampleRate) {
    if ((channels == 1 || channels == 2) && sampleRate > 0) {
        return true;
    }
    Log::Line("AUDIO: clip \"" + name + "\" has " + std::to_string(channels) + " channels at " +
              std::to_string(sampleRate) + " Hz; it stays empty");
    return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::size_t frames, int channels, int sampleRate)
    : name_(std::move(name)), frames_(frames), channels_(channels), sampleRate_(sampleRate) {}

// With 5 stereo samples, frames is 5 / 2 = 2 and the resize below cuts the data to 4 samples, so
// Frames() * Channels() matches what is stored.
std::shared_ptr<const AudioClip> AudioClip::Create(std::string name,
                                                   const std::vector<float>& samples, int channels,
                                                   int sampleRate) {
    const bool valid = ValidFormat(name, channels, sampleRate);
    const int safeChannels = valid ? channels : 1;
    const int safeRate = valid ? sampleRate : 44100;
    const std::size_t frames = valid ? samples.size() / static_cast<std::size_t>(channels) : 0;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames, safeChannels, safeRate));
    Pcm pcm = valid ? ToPcm(samples) : Pcm{};
    pcm.resize(frames * static_cast<std::size_t>(safeChannels));  // drops a trailing partial frame
    clip->samples_ = ReadyFuture(std::move(pcm));
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateDeferred(std::string name, std::size_t frames,
                                                           int channels, int sampleRate,
                                                           std::shared_future<Pcm> samples) {
    // An invalid future is refused here because waiting on one later would be undefined.
    if (!ValidFormat(name, channels, sampleRate) || !samples.valid()) {
        std::shared_ptr<AudioClip> empty(new AudioClip(std::move(name), 0, 1, 44100));
        empty->samples_ = ReadyFuture(Pcm{});
        return empty;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames, channels, sampleRate));
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::CreateStreamed(std::string name, std::size_t frames,
                                                           int channels, int sampleRate,
                                                           StreamOpener open) {
    const bool valid = ValidFormat(name, channels, sampleRate) && open != nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), valid ? frames : 0,
                                                  valid ? channels : 1, valid ? sampleRate : 44100));
    // The empty, fulfilled future makes IsReady true and Sample return 0 without special cases for
    // streamed clips.
    clip->samples_ = ReadyFuture(Pcm{});
    if (valid) {
        clip->open_ = std::move(open);
    }
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    return open_ != nullptr ? open_() : nullptr;
}

AudioClip::Pcm AudioClip::ToPcm(const std::vector<float>& samples) {
    Pcm pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric, so -1 becomes -32767 and 0.5 becomes 16384
        // (16383.5 rounded away from zero). Sample divides by the same number.
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}

double AudioClip::Length() const {
    // The rate is never zero, as each factory puts 44100 in place of a bad one.
    return static_cast<double>(frames_) / static_cast<double>(sampleRate_);
}

bool AudioClip::IsReady() const {
    return samples_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const AudioClip::Pcm& AudioClip::Samples() const {
    // Blocks until the maker delivers, and rethrows if it stored an exception. The reference
    // points into the future's shared state, so the caller must keep the clip alive while using
    // it.
    return samples_.get();
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    const Pcm& pcm = Samples();
    const std::size_t index =
        frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    // The last test covers a deferred clip whose maker delivered fewer samples than its length
    // promised. A negative channel wraps in the index above, but is rejected before the index is
    // used.
    if (frame >= frames_ || channel < 0 || channel >= channels_ || index >= pcm.size()) {
        return 0.0f;
    }
    return static_cast<float>(pcm[index]) / 32767.0f;
}

}  // namespace arena
