#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class Button;
class GameObject;
class Image;
class Text;

// The skin carousel and the keeper of the skin-unlock tasks. Task t (0..19)
// unlocks skin t + 5 when its statistic reaches taskValues[t]; the parts that
// count the statistics notify it after every change and it unlocks at most one
// task per notification. The widgets and the row of models are scene objects.
class SkinSelection : public Component, public SingleInstance<SkinSelection> {
public:
    static constexpr float skin_range = 15.0f;  // spacing of the carousel models
    static constexpr int32_t kSkinCount = 25;
    static constexpr int32_t kFreeSkins = 5;  // skins 0..4 need no task
    static constexpr int32_t kTaskCount = 20;

    GameObject* transformSkins = nullptr;  // scene data: the row of models, skin i at x = 15 i
    GameObject* obj_skins = nullptr;       // scene data: active while the carousel is in use
    Button* but_left = nullptr;            // scene data
    Button* but_right = nullptr;           // scene data
    Button* but_select = nullptr;          // scene data
    Text* text_task = nullptr;             // scene data: the task text of the skin under view
    Text* text_current = nullptr;          // scene data: "value / goal"
    Image* img_task = nullptr;             // scene data: the task panel, shown for task skins
    Animator* anim_lock = nullptr;         // scene data: state "stay", triggers "show" and "hide"
    Text* text_name = nullptr;             // scene data: the localised name of the skin under view
    Text* text_index = nullptr;            // scene data: "n / 25", its place in the row
    std::string loc_string;                // the term of the task text under view
    float smoothTime = 0.25f;
    float xVelocity = 0.0f;
    float yVelocity = 0.0f;
    float offsetX = 0.0f;
    float offsetX_target = 0.0f;
    float offsetY = 0.0f;  // -10 is out of view, 0 in view
    float offsetY_target = 0.0f;
    glm::vec3 position{0.0f};
    bool isShow = false;
    int32_t current_selection = 0;  // skin under view
    int32_t task_result = 0;        // statistic of the task being tested or shown
    int32_t task_selection = 0;     // task being tested or shown

    // Publishes the instance, turns the frame tick off and tests every task once.
    void Awake() override;
    // Slides the row towards its targets; parks it once it has left view after a close.
    void Update() override;

    // Opens the carousel on the player's current skin.
    void Show();
    void Next();
    void Previous();
    // Makes the skin under view the player's skin and closes.
    void Select();
    // Closes without changing the skin.
    void Close();

    // Notifications of the statistics, each testing the first locked task of its group.
    void RefreshScores(int32_t scores);  // the human player's new match score
    void RefreshGems();
    void RefreshMagnet();
    void RefreshBlocks();
    void RefreshKing();
    void RefreshRank();
    void RefreshDays();
    // Unlocks task task_id when task_result meets its goal (and raises the new-skin popup).
    void UpdateTask(int32_t task_id);

    // The profile statistic task t watches (tasks 0 and 1: best_score).
    static int32_t TaskStatistic(int32_t task);
    // Whether the player may pick the skin: a free one, or one whose task is met.
    static bool SkinOpen(int32_t skin);
    // The term of a skin's name ("skins.name.0" to "skins.name.24").
    static std::string NameTerm(int32_t skin);

private:
    void Hide();
    void RefreshData();
    void UpdateCurrentTaskValue();
    void HideSkin();
    // Tests the first locked task of tasks first..last against value.
    void RefreshGroup(int32_t first, int32_t last, int32_t value);
    static void PlayUI(int32_t id);
};

}  // namespace arena
