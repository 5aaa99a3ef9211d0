/*
 * Plays sounds through OpenAL with a fixed pool of voices, and falls back to a silent clock when
 * there is no device. StartVoice takes a voice from the pool, ties it to a source and a clip, and
 * BindVoice attaches a whole-clip buffer or a queue of stream chunks and starts it. Once a frame
 * OnFrameEnd sends changed settings to the device, releases voices that ended, uploads at most one
 * waiting clip and writes captured sound. Voices outlive a change of device: SwitchTo notes their
 * positions, closes the old device and binds them again on the new one. OpenAL calls act on the
 * current context, so entry points make the device current first.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/StreamWorker.h"
#include "platform/core/Log.h"
#include "platform/core/SwapRemove.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"

namespace arena {
namespace {

// Gains above 1 come only from one-shot scales; the device clamps at this ceiling.
constexpr float kMaxGain = 4.0f;

const char* BackendName(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Device:
            return "sound device";
        case AudioBackend::Loopback:
            return "loopback device";
        // Breaks to the shared return, so a value outside the enum also gets a name.
        case AudioBackend::Silent:
            break;
    }
    return "silent output";
}

}  // namespace

AudioSystem::AudioSystem() : AudioSystem(Settings{}) {}

AudioSystem::AudioSystem(const Settings& settings) : settings_(settings) {
    // At least one voice must exist, and settings outside the ranges are pulled to the nearest end
    // rather than refused: 0 voices becomes 1, a rate of 4000 becomes 8000.
    settings_.maxVoices = std::clamp(settings_.maxVoices, 1, 255);
    settings_.sampleRate = std::clamp(settings_.sampleRate, 8000, 192000);
    voices_.resize(static_cast<size_t>(settings_.maxVoices));
    // A voice's index rests in either active_ or free_, so neither list outgrows the pool and
    // moving an index between them does not allocate.
    active_.reserve(voices_.size());
    free_.reserve(voices_.size());
    // Filled from the highest index down, because AcquireVoice searches from the back and so meets
    // voice 0 first.
    for (int i = settings_.maxVoices - 1; i >= 0; --i) {
        free_.push_back(i);
    }
    sources_.reserve(256);
    uploads_.reserve(64);
    // The listener's volume is static and not part of this object, so a new system puts it back to
    // full.
    AudioListener::SetVolume(1.0f);
    Open(settings_.backend);
}

// The order matters: the capture file is closed first, voices are released while their owners can
// still be updated and the device still exists, and the worker goes last, after its feeds have
// been removed.
AudioSystem::~AudioSystem() {
    StopCapture();
    while (!active_.empty()) {
        // Each release takes the index out of active_, which is what ends this loop.
        ReleaseVoice(active_.back());
    }
    // The sources are not owned here and may live longer, so they are only cut loose from the
    // system that is going away.
    for (AudioSource* source : sources_) {
        source->system_ = nullptr;
        source->registryIndex_ = -1;
    }
    CloseDevice();
    worker_.reset();
}

// --- Devices -------------------------------------------------------------------

void AudioSystem::Open(AudioBackend backend) {
    std::string error;
    // Silent until a device is really open, so a failed open leaves device_ null and backend_ in
    // agreement.
    backend_ = AudioBackend::Silent;
    if (backend == AudioBackend::Device) {
        device_ = OpenAlDevice::OpenDefault(error);
    } else if (backend == AudioBackend::Loopback) {
        device_ = OpenAlDevice::OpenLoopback(settings_.sampleRate, error);
    }
    if (device_ != nullptr) {
        backend_ = backend;
    } else if (backend != AudioBackend::Silent) {
        Log::Line("AUDIO: " + error + "; the game runs on without sound");
    }
}

// Gives back what the device holds but leaves active_, owners, clips and feeds alone, which lets
// SwitchTo bind the same voices again. Without a device it does nothing.
void AudioSystem::CloseDevice() {
    if (device_ == nullptr) {
        return;
    }
    device_->MakeCurrent();
    for (Voice& voice : voices_) {
        if (voice.al != 0) {
            alSourceStop(voice.al);
            // OpenAL refuses to delete a buffer that is still attached to a source, so sources let
            // go before stream buffers and uploads are deleted.
            alSourcei(voice.al, AL_BUFFER, 0);
            alDeleteSources(1, &voice.al);
            voice.al = 0;
        }
        voice.bound = 0;
        voice.sounding = false;
        if (voice.streamBuffers[0] != 0) {
            alDeleteBuffers(static_cast<ALsizei>(voice.streamBuffers.size()),
                            voice.streamBuffers.data());
            voice.streamBuffers.fill(0);
        }
    }
    DeleteUploads();
    preloads_.clear();
    // Last of the device work, since the deletions above need its context.
    device_.reset();
    backend_ = AudioBackend::Silent;
}

// Opens the new device before touching the old one, so a failure returns false with the old output
// still playing. Any backend but Loopback opens the default device.
bool AudioSystem::SwitchTo(AudioBackend backend) {
    std::string error;
    std::unique_ptr<OpenAlDevice> next =
        backend == AudioBackend::Loopback ? OpenAlDevice::OpenLoopback(settings_.sampleRate, error)
                                          : OpenAlDevice::OpenDefault(error);
    if (next == nullptr) {
        Log::Line("AUDIO: cannot switch to the " + std::string(BackendName(backend)) + ": " +
                  error);
        return false;
    }
    // Remember where every voice is, so the new device picks each sound up where it was.
    if (device_ != nullptr) {
        device_->MakeCurrent();
        for (int index : active_) {
            Voice& voice = voices_[static_cast<size_t>(index)];
            if (voice.al != 0) {
                ALint offset = 0;
                alGetSourcei(voice.al, AL_SAMPLE_OFFSET, &offset);
                // For a stream this offset counts within its queue, not within the clip; it fits
                // again after BindStream has requeued the chunks that were not given back.
                voice.cursor = static_cast<double>(offset);
            }
        }
    }
    for (int index : active_) {
        Voice& voice = voices_[static_cast<size_t>(index)];
        // Feeds leave the worker before they are rebound. BindStream adds them again only if the
        // new backend uses the worker; with loopback the chunks are made on the calling thread
        // instead.
        if (voice.feed != nullptr && worker_ != nullptr) {
            worker_->Remove(voice.feed.get());
        }
    }
    CloseDevice();
    device_ = std::move(next);
    device_->MakeCurrent();
    // Set before the voices are bound, because BindStream asks UsesWorker, which reads backend_,
    // and CloseDevice has just set it to Silent.
    backend_ = backend;
    for (int index : active_) {
        BindVoice(voices_[static_cast<size_t>(index)]);
    }
    return true;
}

// --- Sources and voices ----------------------------------------------------------

void AudioSystem::Register(AudioSource* source) {
    source->system_ = this;
    // The source remembers its place in sources_, so Unregister finds it without a search.
    source->registryIndex_ = static_cast<int>(sources_.size());
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    // Voices point at their owner, so they are released before the source is forgotten; SyncVoices
    // would otherwise read a source that may be gone.
    StopVoices(source);
    const int index = source->registryIndex_;
    // Removes the entry only if the slot really holds this source, so a source that was not
    // registered does not push out another. The last source moves into the gap and has its index
    // corrected.
    if (index >= 0 && index < static_cast<int>(sources_.size()) &&
        sources_[static_cast<size_t>(index)] == source) {
        SwapRemove(sources_, static_cast<size_t>(index),
                   [](AudioSource* s) -> int& { return s->registryIndex_; });
    }
    source->system_ = nullptr;
    source->registryIndex_ = -1;
}

// Returns a voice index already moved to active_, or -1. When none is free it steals the one-shot
// with the lowest serial, the one started longest ago; main voices are not stolen, so a pool full
// of them gives -1.
int AudioSystem::AcquireVoice(bool positional, const AudioClip* clip) {
    if (free_.empty()) {
        int oldest = -1;
        for (int index : active_) {
            const Voice& v = voices_[static_cast<size_t>(index)];
            if (v.oneShot &&
                (oldest < 0 || v.serial < voices_[static_cast<size_t>(oldest)].serial)) {
                oldest = index;
            }
        }
        if (oldest < 0) {
            return -1;
        }
        ReleaseVoice(oldest);
        stolen_++;
    }
    // A voice that last played this clip plays it again with the fewest device calls; one set up
    // for the same kind of sound (positional or not) is next best. Which voice it is, is not heard.
    unsigned buffer = 0;
    for (const Upload& upload : uploads_) {
        if (upload.key == clip && !upload.clip.expired()) {
            buffer = upload.buffer;
            break;
        }
    }
    size_t pick = free_.size() - 1;
    int best = -1;
    for (size_t i = free_.size(); i-- > 0;) {
        const Voice& v = voices_[static_cast<size_t>(free_[i])];
        // Two points for the clip's buffer still being attached, one for the same positional
        // setting. A voice with the buffer but the other setting scores 2 and beats one with only
        // the setting at 1; 3 cannot be bettered, so the search ends there.
        const int score = (buffer != 0 && v.bound == buffer ? 2 : 0) +
                          (v.sentFlags >= 0 && ((v.sentFlags & 2) != 0) == positional ? 1 : 0);
        // Strictly greater, so among equal scores the voice nearest the back of free_ wins, and
        // the first one looked at is accepted even with 0.
        if (score > best) {
            best = score;
            pick = i;
            if (score == 3) {
                break;
            }
        }
    }
    const int index = free_[pick];
    SwapRemove(free_, pick);
    active_.push_back(index);
    return index;
}

// Returns a voice to the pool and updates its owner's count or main voice. The device source is
// kept, with a clip's buffer still attached, so that AcquireVoice can match it to the same clip
// later.
void AudioSystem::ReleaseVoice(int index) {
    Voice& voice = voices_[static_cast<size_t>(index)];
    if (voice.owner != nullptr) {
        if (voice.oneShot) {
            voice.owner->oneShotVoices_--;
        } else if (voice.owner->mainVoice_ == index) {
            voice.owner->mainVoice_ = -1;
        }
    }
    if (voice.al != 0 && device_ != nullptr) {
        device_->MakeCurrent();
        if (voice.sounding) {
            alSourceStop(voice.al);
            voice.sounding = false;
        }
        if (voice.feed != nullptr) {
            // Detaching also empties the queue, so no chunk of this stream is left when the voice
            // is used for another sound.
            alSourcei(voice.al, AL_BUFFER, 0);  // a stream's queue goes; a clip's buffer stays
            voice.bound = 0;
        }
    }
    DropStream(voice);
    voice.owner = nullptr;
    voice.clip.reset();
    voice.paused = false;
    auto it = std::find(active_.begin(), active_.end(), index);
    // An index that is not active is not added to free_ again; twice in the list, it would be
    // handed to two sounds.
    if (it != active_.end()) {
        SwapRemove(active_, static_cast<size_t>(it - active_.begin()));
        free_.push_back(index);
    }
}

// Plays a clip on the source's main voice, taking over that voice if it has one, or on a fresh
// voice for a one-shot. If none can be had the sound is counted as dropped, and only the first
// drop is logged.
void AudioSystem::StartVoice(AudioSource* source, std::shared_ptr<const AudioClip> clip,
                             bool oneShot, float scale) {
    int index = oneShot ? -1 : source->mainVoice_;
    if (index < 0) {
        // Reads the clip's address here, before the pointer is moved into the voice below.
        index = AcquireVoice(source->SpatialBlend() > 0.0f, clip.get());
        if (index < 0) {
            dropped_++;
            if (!dropLogged_) {
                dropLogged_ = true;
                Log::Line("AUDIO: all " + std::to_string(voices_.size()) +
                          " voices are busy; a sound was dropped");
            }
            return;
        }
        if (oneShot) {
            source->oneShotVoices_++;
        } else {
            source->mainVoice_ = index;
        }
    }
    Voice& voice = voices_[static_cast<size_t>(index)];
    DropStream(voice);  // Play starts a stream afresh
    voice.owner = source;
    voice.clip = std::move(clip);
    voice.volumeScale = scale;
    voice.oneShot = oneShot;
    voice.paused = false;
    voice.cursor = 0.0;
    // Rising serials give the order of starting, by which AcquireVoice finds the oldest one-shot.
    voice.serial = ++serial_;
    BindVoice(voice);
}

// Puts a voice on the current device and starts it from voice.cursor. StartVoice calls it with the
// cursor at 0, SwitchTo with the saved position. Without a device it returns at once and
// SyncVoices keeps the voice's time.
void AudioSystem::BindVoice(Voice& voice) {
    if (device_ == nullptr) {
        return;
    }
    device_->MakeCurrent();
    if (voice.al == 0) {
        // Clears any earlier error, so that the check after the call speaks of this call alone.
        alGetError();
        alGenSources(1, &voice.al);
        if (alGetError() != AL_NO_ERROR) {
            voice.al = 0;  // the device ran out of sources: this voice keeps time silently
            return;
        }
        // Positions are sent as directions from the ear, so the source is placed relative to the
        // listener.
        alSourcei(voice.al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(voice.al, AL_MAX_GAIN, kMaxGain);
        voice.bound = 0;
        voice.sounding = false;
        // A new source has OpenAL's defaults, so what was sent to an earlier one must be forgotten
        // or ApplyVoice would skip settings this one lacks.
        ResetSent(voice);
    }
    // Playing a stopped source starts it from its beginning; only a sounding one (a clip played
    // again) needs stopping, and a buffer cannot change under a playing source.
    if (voice.sounding) {
        alSourceStop(voice.al);
        voice.sounding = false;
    }
    if (voice.clip->IsStreamed()) {
        BindStream(voice);
    } else {
        SetBuffer(voice, BufferOf(voice.clip));
    }
    if (voice.cursor > 0.0) {
        alSourcei(voice.al, AL_SAMPLE_OFFSET, static_cast<ALint>(voice.cursor));
    }
    // Sent before playing, so the first moment is not heard with the last sound's gain or
    // position.
    ApplyVoice(voice, AudioListener::CurrentEar());
    // A global pause holds the whole device, so only the source's own pause matters here.
    alSourcePlay(voice.al);
    voice.sounding = true;
    // Played first and then paused, because OpenAL ignores a pause on a source that has not
    // started; this way it holds at its offset until PauseVoices plays it on.
    if (voice.paused) {
        alSourcePause(voice.al);
    }
}

void AudioSystem::SetBuffer(Voice& voice, unsigned buffer) {
    // Skipping the same buffer is what makes replaying a clip on its old voice cheap; voice.bound
    // must therefore match the device at all times.
    if (voice.bound != buffer) {
        alSourcei(voice.al, AL_BUFFER, static_cast<ALint>(buffer));
        voice.bound = buffer;
    }
}

// Flags of -1 lie outside the 0 to 7 that ApplyVoice builds, so the next call sends them. The zero
// direction is OpenAL's own default position, so nothing is lost if the first mix has that
// direction.
void AudioSystem::ResetSent(Voice& voice) {
    voice.sentGain = -1.0f;
    voice.sentPitch = -1.0f;
    voice.sentDirection = glm::vec3(0.0f);
    voice.sentFlags = -1;
}

// Works out the mix for one voice and sends only what differs from the last values sent. A voice
// without a device source or an owner is left alone.
void AudioSystem::ApplyVoice(Voice& voice, const AudioMix::Ear& ear) {
    if (voice.al == 0 || voice.owner == nullptr) {
        return;
    }
    const AudioSource& source = *voice.owner;
    const AudioMix::Result mix = AudioMix::Compute(source.Emitter(voice.volumeScale), ear);
    // Clamped before the comparison, so gains of 5 and then 6 both count as 4 and are sent once.
    const float gain = std::min(mix.gain, kMaxGain);
    if (gain != voice.sentGain) {
        alSourcef(voice.al, AL_GAIN, gain);
        voice.sentGain = gain;
    }
    if (mix.direction != voice.sentDirection) {
        alSource3f(voice.al, AL_POSITION, mix.direction.x, mix.direction.y, mix.direction.z);
        voice.sentDirection = mix.direction;
    }
    if (source.Pitch() != voice.sentPitch) {
        alSourcef(voice.al, AL_PITCH, source.Pitch());
        voice.sentPitch = source.Pitch();
    }
    const bool looping = !voice.oneShot && source.Loop();
    const bool positional = source.SpatialBlend() > 0.0f;
    // A stream's source is told not to loop whatever the voice does, so it counts apart.
    const int flags = (looping ? 1 : 0) | (positional ? 2 : 0) | (voice.feed != nullptr ? 4 : 0);
    // A looping positional clip gives 1 + 2 = 3, a looping 2D stream 1 + 4 = 5. Any change of the
    // number sends the whole group again. AcquireVoice reads the positional bit back from
    // sentFlags.
    if (flags == voice.sentFlags) {
        return;
    }
    voice.sentFlags = flags;
    if (voice.feed != nullptr) {
        // A stream loops by running on; the device's own looping would replay its queue.
        voice.feed->SetLoop(looping);
        alSourcei(voice.al, AL_LOOPING, AL_FALSE);
    } else {
        alSourcei(voice.al, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    }
    // Both settings come from OpenAL extensions, so they are sent only where the device has them.
    if (device_->HasSpatialize()) {
        alSourcei(voice.al, AL_SOURCE_SPATIALIZE_SOFT, positional ? AL_TRUE : AL_FALSE);
    }
    if (device_->HasDirectChannels()) {
        // 2D stereo (the music) goes straight to the two speakers instead of through panning.
        alSourcei(voice.al, AL_DIRECT_CHANNELS_SOFT, positional ? AL_FALSE : AL_TRUE);
    }
}

// Releases the main voice and the one-shots of the source, paused or not.
void AudioSystem::StopVoices(AudioSource* source) {
    for (size_t i = active_.size(); i-- > 0;) {
        if (voices_[static_cast<size_t>(active_[i])].owner == source) {
            ReleaseVoice(active_[i]);
        }
    }
}

void AudioSystem::PauseVoices(AudioSource* source, bool paused) {
    if (device_ != nullptr) {
        device_->MakeCurrent();
    }
    for (int index : active_) {
        Voice& voice = voices_[static_cast<size_t>(index)];
        // Voices already in the wanted state are passed over: OpenAL restarts a playing source
        // from its beginning when told to play again.
        if (voice.owner != source || voice.paused == paused) {
            continue;
        }
        // Set for voices without a device source as well, since SyncVoices stops their clock by
        // it.
        voice.paused = paused;
        if (voice.al != 0) {
            if (paused) {
                alSourcePause(voice.al);
            } else {
                alSourcePlay(voice.al);
            }
        }
    }
}

// True while the source has an active voice not paused by itself; a pause of the whole system does
// not count here.
bool AudioSystem::Sounding(const AudioSource* source) const {
    for (int index : active_) {
        const Voice& voice = voices_[static_cast<size_t>(index)];
        if (voice.owner == source && !voice.paused) {
            return true;
        }
    }
    return false;
}

// Gives the position within the clip in seconds, at the clip's own rate, so pitch changes how fast
// it moves but not its scale. Voices without a device source answer from the cursor.
float AudioSystem::VoiceTime(int index) const {
    const Voice& voice = voices_[static_cast<size_t>(index)];
    if (voice.clip == nullptr) {
        return 0.0f;
    }
    double frames = voice.cursor;
    if (voice.al != 0 && device_ != nullptr) {
        device_->MakeCurrent();
        ALint offset = 0;
        alGetSourcei(voice.al, AL_SAMPLE_OFFSET, &offset);
        frames = static_cast<double>(offset);
        if (voice.feed != nullptr && voice.clip->Frames() > 0) {
            // The queue's offset counts from the oldest chunk still queued.
            frames = std::fmod(frames + static_cast<double>(voice.feed->PlayedFrames()),
                               static_cast<double>(voice.clip->Frames()));
        }
    }
    return static_cast<float>(frames / static_cast<double>(voice.clip->SampleRate()));
}

// Brings voices up to date and releases those that ended. The elapsed time matters only to voices
// without a device source; the device keeps time for the others.
void AudioSystem::SyncVoices(double elapsedSeconds) {
    if (device_ != nullptr) {
        device_->MakeCurrent();
    }
    const AudioMix::Ear ear = AudioListener::CurrentEar();
    // Backwards, because a release moves the last active voice into the freed slot.
    for (size_t i = active_.size(); i-- > 0;) {
        const int index = active_[i];
        Voice& voice = voices_[static_cast<size_t>(index)];
        if (voice.al != 0 && voice.feed != nullptr) {
            if (ServeStream(voice)) {
                ApplyVoice(voice, ear);
            } else {
                ReleaseVoice(index);
            }
            continue;
        }
        if (voice.al != 0) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
            // A paused source reports AL_PAUSED, so this catches only sounds that ended or could
            // not start. Clearing sounding spares ReleaseVoice a needless stop.
            if (state == AL_STOPPED) {
                voice.sounding = false;
                ReleaseVoice(index);
                continue;
            }
            ApplyVoice(voice, ear);
            continue;
        }
        // No device voice: keep time on the frame clock, so sounds still end when they would.
        if (!voice.paused) {
            const double rate = static_cast<double>(voice.clip->SampleRate());
            // Half a second of a 44100 Hz clip at pitch 2 moves the cursor by 44100 frames.
            voice.cursor += elapsedSeconds * rate * static_cast<double>(voice.owner->Pitch());
        }
        const auto frames = static_cast<double>(voice.clip->Frames());
        if (voice.cursor >= frames) {
            // A loop keeps the overshoot: 50000 in a clip of 48000 frames goes on at 2000. An
            // empty clip is released even when looping, as there is no length to wrap by.
            if (!voice.oneShot && voice.owner->Loop() && frames > 0.0) {
                voice.cursor = std::fmod(voice.cursor, frames);
            } else {
                ReleaseVoice(index);
            }
        }
    }
}

// --- Clips on the device -------------------------------------------------------------

unsigned AudioSystem::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    for (size_t i = 0; i < uploads_.size(); ++i) {
        // The address alone is not enough, since a new clip may be allocated where a dead one was;
        // locking the weak pointer proves it is the same clip. Comparing the address first avoids
        // most locks.
        if (uploads_[i].key == clip.get() && uploads_[i].clip.lock() == clip) {
            return uploads_[i].buffer;
        }
    }
    Trim();  // a new clip is a good moment to drop buffers of clips nobody holds any more
    const AudioClip::Pcm& pcm = clip->Samples();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t));
    alBufferData(buffer, format, pcm.data(), bytes, clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Line("AUDIO: the device refused clip \"" + clip->Name() + "\"; it plays silent");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A refused clip is recorded too, with buffer 0, so it is not tried and logged again at every
    // play.
    uploads_.push_back({clip, clip.get(), buffer});
    return buffer;
}

bool AudioSystem::Uploaded(const AudioClip* clip) const {
    for (const Upload& upload : uploads_) {
        if (upload.key == clip && !upload.clip.expired()) {
            return true;
        }
    }
    return false;
}

void AudioSystem::Preload(const std::shared_ptr<const AudioClip>& clip) {
    // Streamed clips are not uploaded whole, and without a device there is nothing to upload to.
    if (clip == nullptr || clip->IsStreamed() || device_ == nullptr || Uploaded(clip.get())) {
        return;
    }
    for (const auto& waiting : preloads_) {
        if (waiting.lock() == clip) {
            return;
        }
    }
    // The list holds weak pointers, so waiting here does not keep a clip alive.
    preloads_.push_back(clip);
}

// Uploads at most one clip a call, which spreads the cost of many preloads over frames. Clips not
// ready stay in the list; dead or already uploaded ones are dropped on the way.
void AudioSystem::UploadOnePreload() {
    for (size_t i = 0; i < preloads_.size(); ++i) {
        const std::shared_ptr<const AudioClip> clip = preloads_[i].lock();
        if (clip != nullptr && !clip->IsReady()) {
            continue;
        }
        preloads_.erase(preloads_.begin() + static_cast<long>(i));
        if (clip != nullptr && device_ != nullptr && !Uploaded(clip.get())) {
            device_->MakeCurrent();
            BufferOf(clip);
            return;
        }
        // Stays on the place the next entry has moved into. At 0 the unsigned index wraps round,
        // and the loop's increment brings it back to 0.
        --i;
    }
}

// --- Streamed clips ----------------------------------------------------------------------

bool AudioSystem::UsesWorker() const {
    // The loopback device renders on request, so its chunks are made by whoever asks for sound.
    return Threads::kAvailable && backend_ == AudioBackend::Device;
}

void AudioSystem::BindStream(Voice& voice) {
    alSourcei(voice.al, AL_BUFFER, 0);  // always: a stream played again still has its queue
    voice.bound = 0;
    // The buffers are made once for each voice that streams and kept until CloseDevice, so later
    // streams on it reuse them.
    if (voice.streamBuffers[0] == 0) {
        alGetError();
        alGenBuffers(static_cast<ALsizei>(voice.streamBuffers.size()), voice.streamBuffers.data());
        if (alGetError() != AL_NO_ERROR) {
            // A zero first buffer means the voice has none: QueueMade then does nothing and
            // ServeStream reports the stream as over.
            voice.streamBuffers.fill(0);
            Log::Line("AUDIO: the device has no room for a stream of \"" + voice.clip->Name() +
                      "\"; it plays silent");
            return;
        }
    }
    if (voice.feed == nullptr) {
        voice.cursor = 0.0;  // a stream starts at its beginning: it cannot leap ahead
        voice.feed = std::make_shared<StreamFeed>(voice.clip->OpenStream(), voice.clip->Channels(),
                                                  voice.clip->Frames());
    } else {
        voice.feed->Retake();  // a new device: what the old one had not played is queued again
    }
    // Told before chunks are made, because ApplyVoice passes the loop setting on only after this
    // method has returned.
    voice.feed->SetLoop(!voice.oneShot && voice.owner->Loop());
    if (UsesWorker()) {
        if (worker_ == nullptr) {
            worker_ = std::make_unique<StreamWorker>();
            // The worker is created with the first stream that needs it, so a hold asked for
            // earlier is handed over now.
            worker_->Hold(streamsHeld_);
        }
        worker_->Add(voice.feed);
    }
    QueueMade(voice);
    if (!UsesWorker() && voice.feed->Outstanding() == 0) {
        // Nobody makes chunks behind the frame's back here, so the first is made at once.
        voice.feed->Make();
        QueueMade(voice);
    }
}

void AudioSystem::HoldStreams(bool held) {
    streamsHeld_ = held;
    if (worker_ != nullptr) {
        worker_->Hold(held);
    }
}

// Ends the feed on this side only. The device queue is emptied by ReleaseVoice or BindStream.
void AudioSystem::DropStream(Voice& voice) {
    if (voice.feed == nullptr) {
        return;
    }
    if (worker_ != nullptr) {
        worker_->Remove(voice.feed.get());
    }
    voice.feed.reset();
}

// Copies the chunks that are ready into the voice's buffers and queues them in order, until the
// feed has no more to give.
void AudioSystem::QueueMade(Voice& voice) {
    if (voice.streamBuffers[0] == 0) {
        return;
    }
    const ALenum format = voice.clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    for (;;) {
        // Asked before Take, so it is the number of the chunk about to be taken. Buffers are used
        // in turn, and a chunk given back by ServeStream frees its buffer for a later one.
        const std::size_t place = voice.feed->Taken() % StreamFeed::kChunks;
        const StreamFeed::Chunk* chunk = voice.feed->Take();
        if (chunk == nullptr) {
            return;
        }
        ALuint buffer = voice.streamBuffers[place];
        // A stereo chunk of 1024 frames is 1024 * 2 * 2 = 4096 bytes.
        const auto bytes = static_cast<ALsizei>(chunk->frames *
                                                static_cast<std::size_t>(voice.clip->Channels()) *
                                                sizeof(std::int16_t));
        alBufferData(buffer, format, chunk->pcm.data(), bytes, voice.clip->SampleRate());
        alSourceQueueBuffers(voice.al, 1, &buffer);
    }
}

// One round for a stream: take back played buffers, have more chunks made, queue them, then look
// at the source. Returns false when the voice can be released.
bool AudioSystem::ServeStream(Voice& voice) {
    ALint processed = 0;
    alGetSourcei(voice.al, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.al, 1, &buffer);
        // One for each buffer unqueued, which keeps the feed's count in step with the device queue
        // and makes room for new chunks.
        voice.feed->GiveBack();
    }
    if (UsesWorker()) {
        if (processed > 0) {
            // Room has just come free in the ring, so the worker has something to do.
            worker_->Wake();
        }
    } else if (Threads::kAvailable || backend_ == AudioBackend::Loopback) {
        while (voice.feed->Make()) {
        }
    } else {
        // No threads: several chunks a frame until the ring is full, so that a slow frame rate
        // (a chunk is 1024 frames of music; one a frame ran dry below 32 frames a second) or a
        // long frame is caught up at once. A stream the sound worker makes costs a copy a chunk.
        constexpr int kMostAFrame = 8;
        for (int i = 0; i < kMostAFrame && voice.feed->Make(); ++i) {
        }
    }
    QueueMade(voice);
    ALint state = AL_STOPPED;
    alGetSourcei(voice.al, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) {
        return true;
    }
    // Checked only once the source has stopped, so the last queued chunks are heard before the
    // voice goes.
    if (voice.feed->Finished() || voice.streamBuffers[0] == 0) {
        return false;
    }
    // Started before its first chunk was there, or ran dry on a slow moment: play on.
    if (voice.feed->Outstanding() > 0 && !voice.paused) {
        alSourcePlay(voice.al);
    }
    return true;
}

// Refills streams between SyncVoices calls, while sound is rendered in pieces. The result of
// ServeStream is ignored on purpose of order: SyncVoices does the releasing, so active_ does not
// change under this loop.
void AudioSystem::TopUpStreams() {
    if (device_ == nullptr) {
        return;
    }
    device_->MakeCurrent();
    for (int index : active_) {
        Voice& voice = voices_[static_cast<size_t>(index)];
        if (voice.al != 0 && voice.feed != nullptr) {
            ServeStream(voice);
        }
    }
}

// OpenAL will not delete an attached buffer, so Trim and DeleteUploads call this first.
void AudioSystem::Unbind(unsigned buffer) {
    // Only free voices can still hold it: a voice playing the clip keeps the clip alive.
    for (Voice& voice : voices_) {
        if (voice.bound == buffer && voice.al != 0) {
            alSourcei(voice.al, AL_BUFFER, 0);
            voice.bound = 0;
        }
    }
}

// Deletes the buffers of clips that no longer exist and returns the bytes the device gave back.
long AudioSystem::Trim() {
    long released = 0;
    if (device_ != nullptr) {
        device_->MakeCurrent();
    }
    for (size_t i = uploads_.size(); i-- > 0;) {
        if (!uploads_[i].clip.expired()) {
            continue;
        }
        // No voice holds the clip, so no device source can still be attached to the buffer.
        if (uploads_[i].buffer != 0 && device_ != nullptr) {
            Unbind(uploads_[i].buffer);
            ALint size = 0;
            // The size must be asked before the buffer is deleted.
            alGetBufferi(uploads_[i].buffer, AL_SIZE, &size);
            alDeleteBuffers(1, &uploads_[i].buffer);
            released += size;
        }
        uploads_.erase(uploads_.begin() + static_cast<long>(i));
    }
    return released;
}

void AudioSystem::DeleteUploads() {
    for (Upload& upload : uploads_) {
        if (upload.buffer != 0) {
            Unbind(upload.buffer);
            alDeleteBuffers(1, &upload.buffer);
        }
    }
    uploads_.clear();
}

// --- Output ----------------------------------------------------------------------------

std::vector<float> AudioSystem::RenderSamples(int frames) {
    // Two floats a frame, left and right; a negative count gives an empty result.
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (backend_ != AudioBackend::Loopback) {
        if (!renderLogged_) {
            renderLogged_ = true;
            Log::Line("AUDIO: only the loopback device renders on request; the " +
                      std::string(BackendName(backend_)) + " gives silence");
        }
        return out;
    }
    // Sends the latest settings before rendering; the same call afterwards releases what ended
    // meanwhile. No time is passed, so voices without a device source do not advance.
    SyncVoices(0.0);
    // In pieces shorter than a stream's ring, topped up before each.
    constexpr int kPiece = static_cast<int>(StreamFeed::kChunkFrames);
    // With chunks of 1024 frames, a request for 2500 is rendered as 1024, 1024 and 452.
    for (int done = 0; done < frames; done += kPiece) {
        TopUpStreams();
        device_->Render(out.data() + 2 * static_cast<size_t>(done), std::min(kPiece, frames - done));
    }
    SyncVoices(0.0);
    return out;
}

// Ends any running capture and moves to the loopback device if needed, since only that one hands
// its sound back. StopCapture does not switch back.
bool AudioSystem::StartCapture(const std::string& path) {
    StopCapture();
    if (backend_ != AudioBackend::Loopback && !SwitchTo(AudioBackend::Loopback)) {
        return false;
    }
    std::string error;
    if (!wav_.Open(path, settings_.sampleRate, 2, error)) {
        Log::Line("AUDIO: " + error + "; no capture");
        return false;
    }
    captureDebt_ = 0.0;
    scratch_.reserve(
        static_cast<size_t>(settings_.sampleRate));  // a third of a second: the longest frame
    return true;
}

void AudioSystem::StopCapture() {
    if (!wav_.IsOpen()) {
        return;
    }
    // Path and length are read while the file is still open, for the message after closing.
    const std::string path = wav_.Path();
    const double seconds = static_cast<double>(wav_.FramesWritten()) / settings_.sampleRate;
    if (wav_.Close()) {
        Log::Line("AUDIO: wrote " + std::to_string(seconds) + " s of sound to " + path);
    } else {
        Log::Line("AUDIO: writing " + path + " failed; the file is incomplete");
    }
}

void AudioSystem::CaptureFrame() {
    if (!wav_.IsOpen()) {
        return;
    }
    // The part of a frame left over is carried on, so rounding does not add up: steps worth 1000.5
    // frames write 1000 and then 1001.
    captureDebt_ += static_cast<double>(Time::UnscaledDeltaTime()) * settings_.sampleRate;
    const auto frames = static_cast<int>(std::floor(captureDebt_));
    captureDebt_ -= frames;
    if (frames <= 0) {
        return;
    }
    scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    // While paused, silence of the same length is written, so the file keeps pace with the clock.
    if (!paused_) {
        constexpr int kPiece = static_cast<int>(StreamFeed::kChunkFrames);
        for (int done = 0; done < frames; done += kPiece) {
            TopUpStreams();
            device_->Render(scratch_.data() + 2 * static_cast<size_t>(done),
                            std::min(kPiece, frames - done));
        }
    }
    wav_.Write(scratch_.data(), static_cast<size_t>(frames));
}

void AudioSystem::Pause() {
    if (paused_) {
        return;
    }
    // Besides the device, this stops the clock of voices without a device source, through
    // OnFrameEnd.
    paused_ = true;
    if (device_ != nullptr) {
        device_->Pause();
    }
}

void AudioSystem::Resume() {
    paused_ = false;
    if (device_ != nullptr) {
        device_->Resume();
    }
}

void AudioSystem::OnFrameEnd() {
    const double elapsed = paused_ ? 0.0 : static_cast<double>(Time::UnscaledDeltaTime());
    // Runs before the capture, so the sound written for this frame has the current positions and
    // gains.
    SyncVoices(elapsed);
    UploadOnePreload();
    CaptureFrame();
}

}  // namespace arena
