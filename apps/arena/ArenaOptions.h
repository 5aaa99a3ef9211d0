#pragma once

#include <cstdint>
#include <string>

namespace arena {

// The options of the arena program. Parse never exits or throws; it reports
// the first problem in error and returns false.
struct ArenaOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    long frames = -1;
    int fps = 60;  // --fps: headless frames per game second
    bool seedGiven = false;
    uint32_t seed = 0;
    std::string dataDir;
    std::string lang;
    bool autoplay = false;
    int matches = 1;
    std::string report;          // "" or "json"
    std::string bonus = "take";  // take | decline
    std::string ads = "finished";  // finished | skipped | failed | unready
    std::string consent = "yes";   // yes | no | untouched
    std::string clock;             // YYYY-MM-DDTHH:MM, local time
    int daysBetweenMatches = 0;
    std::string socialUser;
    bool fullscreen = false;
    std::string screenshots;
    int width = 0;  // --size WxH
    int height = 0;
    std::string audioOut;

    static bool Parse(int argc, const char* const* argv, ArenaOptions& out, std::string& error);
    static const char* Usage();
};

}  // namespace arena
