#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Slider;
class Text;

// The pre-match loading screen: fills a progress bar at a random rate with a
// phase text and a tip, then prepares the arena and hands over to the
// countdown. Where it is drawn, it paints the pictures left for first use (the
// bots' rank medals) meanwhile, spread so they are done early, and a full bar
// waits for their last rows; in its last phase it makes the arena models of the
// skins the bodies will wear, one a frame. Its frame tick runs only between
// StartLoading and FinishLoading (the scene starts it disabled).
class LoadingScreen : public Component, public SingleInstance<LoadingScreen> {
public:
    // Term keys of the three loading phases.
    std::array<std::string_view, 3> loadingInfo{"Preparing the room", "Adding opponents",
                                                "Launching the game"};
    Slider* loadingSlider = nullptr;  // first progress bar below this screen, found when created
    float progress = 0.0f;            // 0 at start, done at 100
    float addProgress = 0.0f;         // progress points per second
    Text* text_info = nullptr;        // phase text (scene data)
    Text* text_tips = nullptr;        // tip text (scene data)

    void Awake() override;
    void Update() override;

    // Shows the screen and starts filling (the main menu has been hidden already).
    void StartLoading();
    // Camera snap, spawn points, roster preparation, then the countdown.
    void FinishLoading();

private:
    // Once the last phase has drawn its rate nothing draws before the roster, so the skins it
    // will dress the bodies in are known: their arena models are made here, one a frame, instead
    // of all in the countdown's first frame.
    void MakeModelsAhead();

    // The phase texts in the current language, looked up once per loading.
    std::array<std::string, 3> phaseTexts_;
    std::vector<int32_t> modelsAhead_;  // skins whose arena models are left to make ahead
    bool lookedAhead_ = false;          // whether this loading has asked the roster
};

}  // namespace arena
