#pragma once

#include <memory>
#include <string>

namespace arena {

// An open OpenAL device with its context: the system's default output, or a
// loopback device that renders the mix into memory on request. Destroying it
// releases the context and closes the device (delete sources and buffers first).
class OpenAlDevice {
public:
    // The default output, or nullptr with the reason in error.
    static std::unique_ptr<OpenAlDevice> OpenDefault(std::string& error);
    // A loopback device mixing 32-bit float stereo at sampleRate, with no HRTF and no limiter,
    // so what it renders is the plain mix; nullptr with the reason in error.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string& error);

    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;
    ~OpenAlDevice();

    bool IsLoopback() const { return loopback_; }
    // Makes this device's context the current one (cheap when it already is).
    void MakeCurrent();
    // Loopback only: mixes frames stereo frames into out (2 * frames floats).
    void Render(float* out, int frames);
    // Holds or continues the output (where the device supports it).
    void Pause();
    void Resume();
    // Optional features: stereo clips straight to the speakers, and panning of stereo clips.
    bool HasDirectChannels() const { return directChannels_; }
    bool HasSpatialize() const { return spatialize_; }

private:
    OpenAlDevice() = default;
    bool CreateContext(const int* attributes, std::string& error);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    using Entry = void (*)();  // an extension entry point, cast back to its type where called
    Entry render_ = nullptr;   // alcRenderSamplesSOFT
    Entry pause_ = nullptr;    // alcDevicePauseSOFT
    Entry resume_ = nullptr;   // alcDeviceResumeSOFT
    bool loopback_ = false;
    bool directChannels_ = false;
    bool spatialize_ = false;
};

}  // namespace arena
