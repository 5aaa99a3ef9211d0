#pragma once

#include <cstdint>
#include <string>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class Image;
class InputField;
class Slider;
class Text;

// The menu between matches: the player's name, rank progress and best score,
// and the ways on (play, skins, settings). It is the one place where rank
// points become a rank stage. Reset puts the arena back to its idle state;
// Show saves the profile and shows the menu with fresh data. Widgets are
// scene data.
class MainMenu : public Component, public SingleInstance<MainMenu> {
public:
    Animator* anim_playerSkin = nullptr;  // the model beside the menu, states "show" and "hide"
    InputField* inputField = nullptr;     // the player's name; its text takes the skin's colour
    Slider* rank_slider = nullptr;        // progress through the current rank stage
    Text* text_rankGoal = nullptr;        // "points / width", or the points alone in the last stage
    Text* text_rankName = nullptr;        // the rank name in the rank's colour
    Text* text_bestScore = nullptr;       // "Best" and the best score
    Image* rank_image = nullptr;          // the medal of the current stage
    int32_t tempRank = 0;                 // after UpdateRank: the points reached within the stage
    std::string loc_string;               // the term looked up last ("Best" or a rank name)

    // Publishes the instance and gives the profile its default name when it has none.
    void Awake() override;
    // "SAVE DATA ON QUIT" and the profile is saved.
    void OnApplicationQuit() override;

    // Saves the profile and shows the menu with fresh name, rank, streak and best score.
    void Show();
    // The arena back to its idle state: camera, roster, pickups, lighting, tiles, pickup layout.
    void Reset();
    // Turns the profile's rank points into a stage, stores it and redraws the rank progress; a
    // stage that went up raises the new-rank popup.
    void UpdateRank();
    // The name field's text into the profile, exactly as typed.
    void UpdatePlayerName();
    // The play button: the menu goes and the pre-match loading starts.
    void SelectPlay();
    // The skins button: the menu goes and the skin carousel opens.
    void SelectSkins();
    // The settings button: the settings screen opens over the menu.
    void SelectSettings();
    // The default name when the profile has none: "Player" and a number from 1 to 9999.
    static void GiveDefaultName();
    // Number of times Show ran (the launch must show the menu exactly once).
    int ShowCount() const { return showCount_; }

private:
    void Hide();
    void DrawRankStage(int32_t stage);
    static void PlayUI(int32_t id);

    int showCount_ = 0;
};

}  // namespace arena
