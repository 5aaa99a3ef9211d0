/*
 * Opens an OpenAL device, either the default output or a loopback one, and wraps it with its
 * context in one object. Both factories hand the raw device to the object first and then call
 * CreateContext, so a failure after that point is cleaned up by the destructor. CreateContext also
 * makes the new context current, looks up the optional entry points and sets the context-wide
 * state. Render works only on a loopback device, and Pause and Resume only on a real output.
 */
#include "platform/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace arena {
namespace {

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}

// Extension functions are looked up by name at run time, and the result is null when the name is
// unknown, so callers test it before calling.
template <class Fn>
Fn Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no sound device could be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> result(new OpenAlDevice());
    result->device_ = device;
    // The list holds key and value pairs and ends with a zero: the first 0 is the number of sends,
    // the second is the terminator.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    // An OpenAL that does not know the attribute (the browser's refuses every context asked with
    // it) still gives its plain context: the game would rather have the sends than no sound.
    if (!result->CreateContext(attributes, error) && !result->CreateContext(nullptr, error)) {
        return nullptr;
    }
    // After a fallback to the plain context, error still holds the text of the first refusal, so
    // success is told by the pointer and not by an empty error.
    return result;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string& error) {
    // No device is open yet, so the query and the lookups below pass a null device.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto open = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supported =
        Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto render = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = open != nullptr ? open(nullptr) : nullptr;
    if (device == nullptr || render == nullptr || supported == nullptr) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> result(new OpenAlDevice());
    result->device_ = device;
    result->loopback_ = true;
    result->render_ = reinterpret_cast<Entry>(render);
    // The format is tested before the context is made, so an unusable rate gets an error that
    // names it.
    if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error =
            "the loopback device cannot mix float stereo at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // Channels and sample type here must match what Render's callers allocate: two floats a frame.
    // The last 0 ends the list; the one before it is the number of sends.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 0,
                                 0};
    if (!result->CreateContext(attributes, error)) {
        return nullptr;
    }
    return result;
}

// Every context asks for no effect sends: the game plays no effects, and each of OpenAL
// Soft's 256 voices keeps filters and mixing state per send (0.8 MB for the default two).
bool OpenAlDevice::CreateContext(const int* attributes, std::string& error) {
    ALCcontext* context = alcCreateContext(Dev(device_), attributes);
    if (context == nullptr) {
        error = "the sound device refused a context";
        return false;
    }
    context_ = context;
    // The al calls below act on the current context, so this has to come before them.
    alcMakeContextCurrent(context);
    pause_ =
        reinterpret_cast<Entry>(Proc<LPALCDEVICEPAUSESOFT>(Dev(device_), "alcDevicePauseSOFT"));
    resume_ =
        reinterpret_cast<Entry>(Proc<LPALCDEVICERESUMESOFT>(Dev(device_), "alcDeviceResumeSOFT"));
    // Finding an entry point does not prove that this device supports it, so the extension
    // decides. Null pointers turn Pause and Resume into no-ops.
    if (alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device") != ALC_TRUE) {
        pause_ = nullptr;
        resume_ = nullptr;
    }
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    spatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    // Distance and Doppler are worked out by AudioMix; the device only pans and mixes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    return true;
}

// The context goes before its device, and is first made non-current if it is the current one.
// Another device's current context is left alone.
OpenAlDevice::~OpenAlDevice() {
    if (context_ != nullptr) {
        if (alcGetCurrentContext() == static_cast<ALCcontext*>(context_)) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_ != nullptr) {
        alcCloseDevice(Dev(device_));
    }
}

void OpenAlDevice::MakeCurrent() {
    auto* context = static_cast<ALCcontext*>(context_);
    if (alcGetCurrentContext() != context) {
        alcMakeContextCurrent(context);
    }
}

// Asking for 441 frames fills 882 floats. Without a loopback entry point, or with no frames to
// make, out is left untouched.
void OpenAlDevice::Render(float* out, int frames) {
    if (render_ != nullptr && frames > 0) {
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(Dev(device_), out, frames);
    }
}

// A loopback device moves on only when Render is called, so there is nothing to hold.
void OpenAlDevice::Pause() {
    if (pause_ != nullptr && !loopback_) {
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(pause_)(Dev(device_));
    }
}

void OpenAlDevice::Resume() {
    if (resume_ != nullptr && !loopback_) {
        reinterpret_cast<LPALCDEVICERESUMESOFT>(resume_)(Dev(device_));
    }
}

}  // namespace arena
