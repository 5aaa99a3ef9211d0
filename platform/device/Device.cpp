/*
 * Keeps the device's settings, vibration count and opened addresses in a DeviceState fetched from
 * the current Runtime. Vibrate and OpenURL note the request first, then hand it to the installed
 * back end, or log it when there is none. An address must pass IsOpenableURL before it is recorded
 * or opened.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

struct DeviceState {
    int vibrations = 0;
    std::function<bool()> vibrationBackend;
    bool loggedNoHaptics = false;
    GraphicsInterface graphics = GraphicsInterface::Other;
    int sleepTimeout = 0;
    std::vector<std::string> urls;
    std::function<bool(const std::string&)> urlOpener;
};

DeviceState& State() { return Runtime::CurrentState().Get<DeviceState>(); }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void Device::Vibrate() {
    DeviceState& s = State();
    s.vibrations++;
    // An unset backend gives false here without being called, so both that and a backend that
    // returns false reach the log line.
    const bool buzzed = s.vibrationBackend && s.vibrationBackend();
    if (!buzzed) {
        Log::Line("VIBRATE (no haptic device)");
    }
}

int Device::VibrationCount() { return State().vibrations; }

void Device::SetVibrationBackend(std::function<bool()> backend) { State().vibrationBackend = std::move(backend); }

GraphicsInterface Device::GraphicsDeviceType() { return State().graphics; }

void Device::SetGraphicsDeviceType(GraphicsInterface type) { State().graphics = type; }

void Device::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }

int Device::SleepTimeout() { return State().sleepTimeout; }

bool Device::IsOpenableURL(const std::string& url) {
    if (!(StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "file://"))) {
        return false;
    }
    // Read as unsigned, bytes from 0x80 up (UTF-8 letters) pass; as negative signed chars they
    // would fail the c < 0x20 test.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Line("OPEN URL refused (only http, https and file addresses open): " + url);
        return false;
    }
    DeviceState& s = State();
    // Recorded before the opener runs, so the address stays listed even when the opener returns
    // false.
    s.urls.push_back(url);
    if (s.urlOpener) {
        return s.urlOpener(url);
    }
    Log::Line("OPEN URL " + url);
    return true;
}

const std::vector<std::string>& Device::OpenedURLs() { return State().urls; }

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) { State().urlOpener = std::move(opener); }

}  // namespace arena
