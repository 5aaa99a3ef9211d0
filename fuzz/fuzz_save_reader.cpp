// libFuzzer target for the save file reader: any input must be read without
// a crash or an out-of-bounds access, whatever the reader accepts must survive a
// write and a second read unchanged, and fitting it into the profile's ranges
// must leave every value in range.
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
    // What the profile takes from the record: every value in its range, and fitting twice
    // changes nothing more.
    arena::SaveData fitted = first;
    fitted.FitRanges();
    const bool inRange = fitted.rank >= 0 && fitted.best_score >= 0 && fitted.skin_selected >= 0 &&
                         fitted.skin_selected < arena::SaveData::kSkinCount && fitted.stat_rankId >= 0 &&
                         fitted.stat_rankId < arena::SaveData::kRankStageCount && fitted.stat_gems >= 0 &&
                         fitted.stat_magnets >= 0 && fitted.stat_blocks >= 0 && fitted.stat_king >= 0 &&
                         fitted.stat_days >= 0;
    if (!inRange || fitted.FitRanges()) {
        std::fprintf(stderr, "fitted profile out of range\n");
        std::abort();
    }
    return 0;
}
