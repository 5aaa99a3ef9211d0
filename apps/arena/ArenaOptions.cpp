/*
 * Turns the command line into an ArenaOptions value and holds the help text that lists the
 * options. Parse walks the arguments once, left to right, and fills a private copy of the options.
 * The small checkers above it decide whether a number, word, clock time or size is acceptable. The
 * first bad argument stops the walk with a message, so later code such as ClockOption and
 * AdsAnswer can use the strings without checking them again.
 */
#include "apps/arena/ArenaOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace arena {
namespace {

// 64-bit whatever the platform: long has 32 bits on wasm32 (and 32-bit phones), and seeds go to 2^32 - 1.
bool ParseLong(const char* text, long long min, long long max, long long& out) {
    // strtoll reads empty text as 0 and stops at its end, so without this test "" would pass as a
    // number wherever 0 is allowed.
    if (text == nullptr || *text == '\0') {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be used up: "12x" leaves end at the x and is refused. On failure out
    // keeps its old value.
    if (errno != 0 || *end != '\0' || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// Compares contents, with case: "Take" does not match "take", and an empty value matches none of
// the lists used below.
bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a) {
            return true;
        }
    }
    return false;
}

// The length is tested first, which makes the fixed positions read after it valid.
bool ValidClock(const std::string& s) {
    // YYYY-MM-DDTHH:MM
    if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':') {
        return false;
    }
    // These are the twelve digit places. They are checked before atoi, which turns text such as
    // "ab" into 0 and would let it through as an hour.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u}) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    const int month = std::atoi(s.substr(5, 2).c_str());
    const int day = std::atoi(s.substr(8, 2).c_str());
    const int hour = std::atoi(s.substr(11, 2).c_str());
    const int minute = std::atoi(s.substr(14, 2).c_str());
    // Hour and minute need no lower limit, as two digits cannot be negative: 23:59 passes, 24:00
    // does not.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59;
}

// Splits at the first x, so "1080x1920" gives 1080 and 1920, while "1080x19x20" fails because
// "19x20" is no number. w and h change only when both halves pass.
bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    long long lw = 0;
    long long lh = 0;
    // The npos test must come first: npos + 1 wraps to 0, so a plain "1080" would be read whole
    // twice and pass as 1080 by 1080.
    if (x == std::string::npos || !ParseLong(s.substr(0, x).c_str(), 16, 16384, lw) ||
        !ParseLong(s.substr(x + 1).c_str(), 16, 16384, lh)) {
        return false;
    }
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

// The defaults and ranges in this text are written by hand; change them together with the initial
// values in ArenaOptions and the limits in Parse.
const char* ArenaOptions::Usage() {
    return "usage: arena [options]\n"
           "  --headless                 run without a window at 1/60 s a frame, as fast as possible\n"
           "  --frames N                 stop after N frames (quits and saves like a real quit)\n"
           "  --fps N                    headless frames per second of game time, 10 to 240\n"
           "                             (default 60; 30 or 20 plays like a slow phone)\n"
           "  --seed S                   seed of all randomness (default: from the clock)\n"
           "  --data-dir DIR             where the profile, settings and log live\n"
           "                             (default $ARENA_DATA_DIR, else $XDG_DATA_HOME/arena)\n"
           "  --lang CODE                language of the texts (en, de; default: system locale)\n"
           "  --autoplay                 an autopilot plays the human player by swiping\n"
           "  --matches N                number of matches the autopilot plays (default 1)\n"
           "  --report json              print one JSON line per match\n"
           "  --bonus take|decline       the autopilot's answer to the bonus offer\n"
           "  --ads finished|skipped|failed|unready   what a rewarded video does in headless runs\n"
           "  --consent yes|no|untouched the autopilot's answer to the first-launch privacy screen\n"
           "  --clock YYYY-MM-DDTHH:MM   start the device clock at this local time\n"
           "  --days-between-matches K   move the device clock on by K days after each match\n"
           "  --social-user NAME         a user logged in to the social network service\n"
           "  --fullscreen               open the window full screen\n"
           "  --screenshots DIR          render one PNG per screen into DIR and exit\n"
           "  --size WxH                 screen size for --screenshots (default 1080x1920)\n"
           "  --audio-out FILE.wav       render the game's sound into a WAV file, in game time\n"
           "  --help, --version\n";
}

// error must be empty on entry, because most branches keep a text already there instead of writing
// their own. A repeated option overwrites the earlier one.
bool ArenaOptions::Parse(int argc, const char* const* argv, ArenaOptions& out, std::string& error) {
    ArenaOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as it stands, even with leading dashes, so "--frames -5" reaches
        // the range check. Advancing i here keeps the loop from reading the value as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--frames") {
            // A trailing "--frames" stops at value(), whose "needs a value" message is then kept;
            // "--frames abc" gets the message below. The other options with a value follow this
            // pattern.
            if (!value(v) || !ParseLong(v.c_str(), 0, 1000000000L, n)) {
                error = error.empty() ? "--frames needs a whole number of frames, got '" + v + "'" : error;
                return false;
            }
            // The limit of 1000000000 fits a 32-bit long, so the cast loses nothing.
            o.frames = static_cast<long>(n);
        } else if (arg == "--fps") {
            // The lower limit also keeps LaunchedGame's division by fps away from zero.
            if (!value(v) || !ParseLong(v.c_str(), 10, 240, n)) {
                error = error.empty() ? "--fps needs 10 to 240 frames a second, got '" + v + "'" : error;
                return false;
            }
            o.fps = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(v) || !ParseLong(v.c_str(), 0, 4294967295LL, n)) {
                error = error.empty() ? "--seed needs a number from 0 to 4294967295, got '" + v + "'" : error;
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
            // 0 is a valid seed, so a separate flag tells the launcher whether to take one from
            // the clock.
            o.seedGiven = true;
        } else if (arg == "--matches") {
            if (!value(v) || !ParseLong(v.c_str(), 1, 100000, n)) {
                error = error.empty() ? "--matches needs a number from 1 to 100000, got '" + v + "'" : error;
                return false;
            }
            o.matches = static_cast<int>(n);
        } else if (arg == "--days-between-matches") {
            if (!value(v) || !ParseLong(v.c_str(), 0, 3650, n)) {
                error = error.empty() ? "--days-between-matches needs 0 to 3650, got '" + v + "'" : error;
                return false;
            }
            o.daysBetweenMatches = static_cast<int>(n);
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) {
                error = error.empty() ? "--data-dir needs a folder" : error;
                return false;
            }
        } else if (arg == "--lang") {
            // Any text passes, and an empty one makes ConfigureRun use the system language.
            if (!value(o.lang)) {
                return false;
            }
        } else if (arg == "--report") {
            if (!value(o.report) || o.report != "json") {
                error = error.empty() ? "--report knows only 'json'" : error;
                return false;
            }
        } else if (arg == "--bonus") {
            if (!value(o.bonus) || !OneOf(o.bonus, {"take", "decline"})) {
                error = error.empty() ? "--bonus is take or decline" : error;
                return false;
            }
        } else if (arg == "--ads") {
            // AdsAnswer treats every word it does not know as finished, so a misspelt one has to
            // be stopped here.
            if (!value(o.ads) || !OneOf(o.ads, {"finished", "skipped", "failed", "unready"})) {
                error = error.empty() ? "--ads is finished, skipped, failed or unready" : error;
                return false;
            }
        } else if (arg == "--consent") {
            if (!value(o.consent) || !OneOf(o.consent, {"yes", "no", "untouched"})) {
                error = error.empty() ? "--consent is yes, no or untouched" : error;
                return false;
            }
        } else if (arg == "--clock") {
            if (!value(o.clock) || !ValidClock(o.clock)) {
                error = error.empty() ? "--clock needs a local time as YYYY-MM-DDTHH:MM" : error;
                return false;
            }
        } else if (arg == "--social-user") {
            if (!value(o.socialUser)) {
                return false;
            }
        } else if (arg == "--screenshots") {
            // ArenaLauncher::Run chooses the screenshot tour by this string not being empty, so an
            // empty folder name would start the normal game instead.
            if (!value(o.screenshots) || o.screenshots.empty()) {
                error = error.empty() ? "--screenshots needs a folder" : error;
                return false;
            }
        } else if (arg == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) {
                error = error.empty() ? "--size needs WxH, for example 1080x1920" : error;
                return false;
            }
        } else if (arg == "--audio-out") {
            // An empty name would mean no capture at all in LaunchedGame, hence the refusal.
            if (!value(o.audioOut) || o.audioOut.empty()) {
                error = error.empty() ? "--audio-out needs a file name" : error;
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // Reached only when every argument passed, so a failed parse leaves the caller's options
    // untouched.
    out = o;
    return true;
}

}  // namespace arena
