#pragma once

#include "platform/core/Component.h"

namespace arena {

// The first scene's starter: loads the arena scene once, then switches itself off.
class StartScene : public Component {
public:
    void Start() override;
    void Loading();
};

}  // namespace arena
