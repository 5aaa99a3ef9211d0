#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace arena::test {

// The build's program folder: the arena program sits there, with the assets it
// copies beside itself, and the test program too. Found from the test program's
// own location, so nothing of the build machine's source tree is compiled in;
// the browser build's suite runs under node, whose own location says nothing,
// and is told the folder at build time instead.
inline std::string BinDir() {
#ifdef ARENA_BIN_DIR
    return ARENA_BIN_DIR;
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
#endif
}

// The game's data files as the program reads them: the copy beside it, or the
// folder the browser build packs.
inline std::string AssetsDir() {
#ifdef ARENA_SOURCE_ASSETS
    return ARENA_SOURCE_ASSETS;
#else
    return BinDir() + "/assets";
#endif
}

// Where a render test leaves a picture for a person to look at: a folder of the
// build's own (test-pictures/ beside the programs), never a fixed name in the
// temporary folder that every checkout on the machine shares.
inline std::string PictureFile(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(BinDir()) / "test-pictures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

}  // namespace arena::test
