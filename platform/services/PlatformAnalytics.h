#pragma once

namespace arena {

// The platform's own analytics: an app-start record written to the outbox
// "platform" once it runs. Its automatic start can be held until resumed.
class PlatformAnalytics {
public:
    // Holds (false) or allows (true) the start that would happen on its own.
    static void SetAutoStart(bool autoStart);
    static void Resume();
    static bool IsRunning();
    // A launch: starts at once unless the automatic start is held.
    static void OnApplicationStart();
};

}  // namespace arena
