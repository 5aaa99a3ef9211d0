/*
 * Picks the data folder, creates it and remembers it in one process-wide string. An empty string
 * means nothing is chosen yet, so Path and File make the choice on first use, while Set makes it
 * at once and Reset empties it again.
 */
#include "platform/storage/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace arena {
namespace {

std::string& Current() {
    static std::string path;
    return path;
}

std::string DefaultPath() {
    if (const char* env = std::getenv("ARENA_DATA_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    // A relative value is passed over, and the search goes on to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/arena";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/arena";
    }
    return "./arena-data";
}

void Choose(const std::string& path) {
    std::string chosen = path.empty() ? DefaultPath() : path;
    // File adds its own slash: "/data//" becomes "/data". The size test keeps "/" from becoming
    // empty, which would read as no choice.
    while (chosen.size() > 1 && chosen.back() == '/') {
        chosen.pop_back();
    }
    std::error_code ec;
    std::filesystem::create_directories(chosen, ec);
    if (ec) {
        Log::Line("DATA DIRECTORY " + chosen + " cannot be created: " + ec.message());
    }
    // Stored even when creation failed, so later calls to Path do not try and log again.
    Current() = chosen;
}

}  // namespace

void DataDirectory::Set(const std::string& path) { Choose(path); }

const std::string& DataDirectory::Chosen() { return Current(); }

void DataDirectory::Reset() { Current().clear(); }

const std::string& DataDirectory::Path() {
    if (Current().empty()) {
        Choose("");
    }
    return Current();
}

std::string DataDirectory::File(const std::string& name) { return Path() + "/" + name; }

}  // namespace arena
