#pragma once

#include <functional>
#include <string>
#include <vector>

namespace arena {

enum class GraphicsInterface { OpenGLES3, Metal, Other };

// Services of the device the game runs on: vibration, the graphics interface
// in use, the screen's sleep time-out and opening web addresses. Front ends
// install the real back ends; without them every call is logged and recorded,
// so tests can check what the game asked for.
class Device {
public:
    // Makes the device vibrate once (one short buzz).
    static void Vibrate();
    static int VibrationCount();
    // The desktop front end installs a haptic back end; it returns false when no device buzzed.
    static void SetVibrationBackend(std::function<bool()> backend);

    static GraphicsInterface GraphicsDeviceType();
    // Set by the renderer when it runs on an OpenGL ES 3 context (and by tests).
    static void SetGraphicsDeviceType(GraphicsInterface type);

    // -1 means never sleep; otherwise seconds. Front ends apply it.
    static void SetSleepTimeout(int seconds);
    static int SleepTimeout();

    // Opens a web address in the browser. Only http, https and file addresses
    // are accepted; the address never reaches a shell. Returns false when refused.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    // The front end's browser launcher (the default only records and logs).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static bool IsOpenableURL(const std::string& url);
};

}  // namespace arena
