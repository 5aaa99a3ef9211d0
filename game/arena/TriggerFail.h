#pragma once

#include <string>

#include "platform/core/Component.h"

namespace arena {

class Collider;

// The kill volume below the floor: a player body that drops into it falls.
class TriggerFail : public Component {
public:
    // Reads the entering collider's tag as a player id and asks the roster to make it fall.
    void OnTriggerEnter(Collider* other) override;

private:
    std::string colTag;  // the tag of the last collider that entered
};

}  // namespace arena
