#pragma once

#include <cstdint>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Text;

// The countdown before a match: 3, 2, 1, one second apart, then "Go!", which
// starts the players, the clock and the in-match screen.
class GameBegin : public Component, public SingleInstance<GameBegin> {
public:
    Text* text_count = nullptr;  // the big countdown text (scene data)
    int32_t timer = 4;

    void Awake() override;

    // Shows the countdown, starts "TimerGo" at once and every second, starts the music.
    void Show();

private:
    void TimerGo();
};

}  // namespace arena
