#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace arena {

// The game's tuning numbers and fixed tables. Everything here is fixed at
// compile time and read-only afterwards: read entries by index, never keep
// copies that could drift from the values below.
class StaticValues {
public:
    // Scoring and growth: a body grows one size step per increaseSize points.
    static constexpr int Score = 1;
    static constexpr int increaseSize = 20;
    static constexpr float magnetTime = 4.0f;
    static constexpr float magnetSpeed = 10.0f;
    static constexpr float add_size = 0.0325f;     // body scale = 1 + add_size * size
    static constexpr float min_size = 0.0125f;     // inner sphere scale = 1 - min_size * size
    static constexpr float add_speed = 0.03f;      // speed factor = 1 + add_speed * size

    // Floor tiles: offsets in world units, times in seconds of game time.
    static constexpr float block_initOffset = 2.0f;
    static constexpr float block_targetOffset = 2.1f;
    static constexpr float block_targetOffsetCheck = 2.0f;
    static constexpr float block_downTime = 0.5f;
    static constexpr float block_restoreTime = 0.1f;
    static constexpr float block_downDelay = 1.15f;
    static constexpr float block_restoreDelay = 1.0f;
    static constexpr float block_restoreBlock = 10.0f;
    // Tiles lie this far apart on X and Z, and the bodies keep to the lanes between their centres.
    static constexpr float kLaneSpacing = 2.0f;

    // Camera follow height = cam_view_offset + cam_view_scale * size.
    static constexpr float cam_view_offset = 15.0f;
    static constexpr float cam_view_scale = 0.25f;

    // Pickup return times.
    static constexpr float lootRestore = 30.0f;
    static constexpr float magnetRestore = 35.0f;
    static constexpr float recheckRestore = 5.0f;

    // Bodies: fall-out time, lane speed, downward press and the self-jump rule.
    static constexpr float falldown_time = 3.0f;
    static constexpr float player_move = 45.0f;
    static constexpr float player_down = 55.0f;
    static constexpr float jumpHeigh = 2.25f;
    static constexpr float jumpDelay = 1.4f;

    // Where bodies and the crown are parked while the arena is idle.
    static const glm::vec3 resetPos;
    // Rank points per finishing place, index 0 = first place.
    static const std::array<int, 7> rankScores;
    // Width in rank points of each stage of the ladder; the last one is never passed.
    static const std::array<int, 19> rankStages;
    // Term keys of the rank names, indexed by stage / 3.
    static const std::array<std::string_view, 7> rankNames;
    // Goal of each skin-unlock task; task t unlocks skin t + 5.
    static const std::array<int, 20> taskValues;
    // Names the bots play under.
    static const std::array<std::string_view, 246> names;
};

}  // namespace arena
