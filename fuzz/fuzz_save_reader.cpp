// libFuzzer target for the save file reader: any input must be read without
// a crash or an out-of-bounds access, and whatever the reader accepts must
// survive a write and a second read unchanged.
#include "game/shell/SaveFileFormat.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] {
        arena::Log::SetQuiet(true);
        return true;
    }();
    (void)quiet;

    arena::SaveData first;
    std::string error;
    if (!arena::SaveFileFormat::Read(bytes, size, first, error)) {
        if (error.empty()) {
            std::fprintf(stderr, "rejected without a reason\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<uint8_t> written = arena::SaveFileFormat::Write(first);
    arena::SaveData second;
    if (!arena::SaveFileFormat::Read(written.data(), written.size(), second, error)) {
        std::fprintf(stderr, "own stream rejected: %s\n", error.c_str());
        std::abort();
    }
    if (!(second == first) || second.skinUnlock.size() != arena::SaveData::kSkinUnlockCount) {
        std::fprintf(stderr, "round trip changed the profile\n");
        std::abort();
    }
    return 0;
}
