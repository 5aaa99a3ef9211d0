#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

// The last resort after ARENA_ASSETS and the folder beside the program: the folder the
// browser build packs its files into, or an assets folder in the working folder.
#ifndef ARENA_SOURCE_ASSETS
#define ARENA_SOURCE_ASSETS "assets"
#endif

namespace arena {
namespace {

std::string& Current() {
    static std::string dir;
    return dir;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string BesideExecutable() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return (exe.parent_path() / "assets").string();
}

std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return dir;
}

std::string DefaultDir() {
    if (const char* env = std::getenv("ARENA_ASSETS"); env != nullptr && IsFolder(env)) {
        return env;
    }
    if (std::string beside = BesideExecutable(); IsFolder(beside)) {
        return beside;
    }
    if (IsFolder(ARENA_SOURCE_ASSETS)) {
        return ARENA_SOURCE_ASSETS;
    }
    // Keep going with the built-in path: every later file read then logs what is missing.
    Log::Line(std::string("ASSETS no assets folder found, trying ") + ARENA_SOURCE_ASSETS);
    return ARENA_SOURCE_ASSETS;
}

}  // namespace

void Assets::SetDir(std::string dir) { Current() = WithoutTrailingSlash(std::move(dir)); }

const std::string& Assets::Dir() {
    if (Current().empty()) {
        Current() = WithoutTrailingSlash(DefaultDir());
    }
    return Current();
}

std::string Assets::Path(const std::string& relative) { return Dir() + "/" + relative; }

}  // namespace arena
