#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace arena {

// One player's entry in the roster: who plays this seat in the current match,
// with what skin, and how many points they have. The roster owns the seven
// entries (one per child) and prepares them again before every match.
class PlayerData : public Component {
public:
    int32_t id = 0;     // player id 0..6, given by the roster when it is created
    std::string name;   // name shown in this match
    int32_t score = 0;  // points in this match
    int32_t skin = 0;   // skin index 0..24

    // Who takes the seat in the next match: the human the profile's name and skin, a bot draws both.
    struct Choice {
        std::string name;
        int32_t skin = 0;
    };
    Choice Choose() const;
    // Score back to 0, and the choice's name and skin.
    void Take(const Choice& choice);
};

}  // namespace arena
