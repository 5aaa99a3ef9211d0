#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace arena {

// The medal picture of every rank stage and the colour of every rank name,
// read by the main menu and the new-rank popup. Both tables are scene data.
class RankMedals : public Component, public SingleInstance<RankMedals> {
public:
    static constexpr int kStages = 19;
    static constexpr int kRankNames = 7;

    std::vector<Sprite> sprites;    // index = rank stage 0..18
    std::vector<glm::vec4> colors;  // index = rank stage / 3, 0..6

    void Awake() override;
};

}  // namespace arena
