#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

// The progress part of the profile exactly as it travels to and from the save
// file "data.dat": the same eleven members, names, types and order as the
// profile's fields. Plain data; SaveFileFormat turns it into bytes and back.
struct SaveData {
    // The game always keeps one unlock flag per skin task.
    static constexpr size_t kSkinUnlockCount = 20;
    // Skins in the carousel and stages of the rank ladder.
    static constexpr int32_t kSkinCount = 25;
    static constexpr int32_t kRankStageCount = 19;

    int32_t rank = 0;
    std::string player_name;  // UTF-8
    int32_t skin_selected = 0;
    int32_t best_score = 0;
    int32_t stat_gems = 0;
    int32_t stat_magnets = 0;
    int32_t stat_blocks = 0;
    int32_t stat_king = 0;
    int32_t stat_days = 0;
    int32_t stat_rankId = 0;
    std::vector<bool> skinUnlock = std::vector<bool>(kSkinUnlockCount, false);

    bool operator==(const SaveData&) const = default;

    // Brings skinUnlock to exactly 20 entries: a longer stored array keeps its
    // first 20, a shorter one is padded with false (a locked skin can be won
    // again; an unlock cannot be invented). Logs one line when it changed
    // anything; returns true in that case.
    bool FitSkinUnlock();

    // Brings values no game writes into their ranges: skin_selected to 0..24,
    // stat_rankId to the ladder's 0..18, and rank, best_score and the stat counters
    // to 0 or more (they only ever grow). Logs one line per value changed and
    // returns true when anything changed.
    bool FitRanges();
};

}  // namespace arena
