/*
 * Runs the skin carousel and tests the unlock tasks behind it. Opening and stepping set
 * current_selection, which RefreshData turns into labels, button states and a sideways target that
 * Update eases towards. Closing only sets the downward target; Update then turns itself off once
 * the row has sunk and schedules HideSkin. Unlocking needs no open view: a notification passes
 * through RefreshGroup to UpdateTask, which writes to the profile. Both paths share task_selection
 * and task_result, so task_result has to be loaded right before each test.
 */
#include "game/menus/SkinSelection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/arena/SmoothDamp.h"
#include "game/menus/MainMenu.h"
#include "game/presentation/AudioManager.h"
#include "game/results/InfoPopups.h"
#include "game/shell/GameData.h"
#include "game/shell/StaticValues.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr float kOutOfView = -10.0f;
// Slightly short of kOutOfView, because the smoothing slows as it nears its target and might take
// long to reach -10 itself.
constexpr float kParkedBelow = -9.9f;  // the row counts as gone once it is this far down
constexpr float kRowDepth = 15.0f;
constexpr float kHideSkinDelay = 3.0f;

// The task groups: tasks of one statistic, goals rising within the group.
enum Group { kScore, kGems, kMagnets, kBlocks, kKing, kRank, kDays };
struct TaskRange {
    int32_t first;
    int32_t last;
};
// Indexed by Group, so the order must follow the enum. The ranges cover tasks 0 to 19 without
// gaps, and the Refresh notifications below repeat the same bounds.
constexpr TaskRange kGroups[] = {{0, 1}, {2, 4}, {5, 6}, {7, 9}, {10, 10}, {11, 16}, {17, 19}};

// Searches the ranges in order: task 8 lies in {7, 9} at index 3, which is kBlocks. A task outside
// 0 to 19 counts as kScore.
Group GroupOf(int32_t task) {
    for (int g = 0; g <= kDays; ++g) {
        if (task >= kGroups[g].first && task <= kGroups[g].last) {
            return static_cast<Group>(g);
        }
    }
    return kScore;
}

// The stored list may be shorter than the task count; a missing entry counts as locked. A negative
// task becomes a huge index in the cast and so counts as locked too.
bool Unlocked(const GameData& profile, int32_t task) {
    return static_cast<size_t>(task) < profile.skinUnlock.size() &&
           profile.skinUnlock[static_cast<size_t>(task)];
}

// A save file may hold any number; the view only knows skins 0 to 24.
int32_t ClampSkin(int32_t skin) {
    // Both sides fall back to skin 0, so 25 gives 0 and not 24. The stored number stays as it is
    // until Select overwrites it.
    if (skin < 0 || skin >= SkinSelection::kSkinCount) {
        Log::Line("SKINS selected skin " + std::to_string(skin) + " out of range, skin 0 shown");
        return 0;
    }
    return skin;
}

}  // namespace

// Without a profile every statistic reads as 0.
int32_t SkinSelection::TaskStatistic(int32_t task) {
    const GameData* profile = GameData::data();
    if (profile == nullptr) {
        return 0;
    }
    switch (GroupOf(task)) {
        case kScore:
            return profile->best_score;
        case kGems:
            return profile->stat_gems;
        case kMagnets:
            return profile->stat_magnets;
        case kBlocks:
            return profile->stat_blocks;
        case kKing:
            return profile->stat_king;
        case kRank:
            return profile->stat_rankId;
        case kDays:
            return profile->stat_days;
    }
    return 0;
}

bool SkinSelection::SkinOpen(int32_t skin) {
    if (skin < kFreeSkins) {
        return skin >= 0;
    }
    // Task skins follow the free ones, so skin 7 is open once task 2 is unlocked.
    return skin < kSkinCount && GameData::data() != nullptr && Unlocked(*GameData::data(), skin - kFreeSkins);
}

std::string SkinSelection::NameTerm(int32_t skin) {
    return "skins.name." + std::to_string(skin);
}

void SkinSelection::Awake() {
    PublishInstance(this);
    SetEnabled(false);
    // Goals already met by the profile's statistics unlock now (score tasks by the best score).
    for (int32_t t = 0; t < kTaskCount; ++t) {
        // UpdateTask compares task_result, so the statistic of task t is loaded first. Unlike a
        // notification, this pass can unlock several tasks of one group. The profile must already
        // exist, or nothing unlocks.
        task_selection = t;
        UpdateCurrentTaskValue();
        UpdateTask(t);
    }
}

void SkinSelection::Update() {
    const float dt = Time::DeltaTime();
    // The velocities carry over between frames, so a target changed in mid-slide bends the motion
    // instead of restarting it.
    offsetX = SmoothDamp::Step(offsetX, offsetX_target, xVelocity, smoothTime, dt);
    offsetY = SmoothDamp::Step(offsetY, offsetY_target, yVelocity, smoothTime, dt);
    position = glm::vec3(offsetX, offsetY, kRowDepth);
    if (transformSkins != nullptr) {
        transformSkins->SetLocalPosition(position);
    }
    // Show also starts the row at -10, below this limit; without the isShow test the carousel
    // would park again on its first frames.
    if (!isShow && offsetY < kParkedBelow) {
        Invoke("HideSkin", kHideSkinDelay, &SkinSelection::HideSkin);
        SetEnabled(false);
    }
}

void SkinSelection::Show() {
    UIManager::ShowUI(UIManager::id::SkinSelection);
    if (anim_lock != nullptr) {
        anim_lock->Play("stay");
    }
    isShow = true;
    if (obj_skins != nullptr) {
        obj_skins->SetActive(true);
    }
    current_selection = GameData::data() != nullptr ? ClampSkin(GameData::data()->skin_selected) : 0;
    // The row rises from below with the chosen skin already centred: offsetX is set directly, so
    // there is no sideways slide on opening.
    offsetY = kOutOfView;
    offsetY_target = 0.0f;
    offsetX = -skin_range * static_cast<float>(current_selection);
    RefreshData();
    // A HideSkin still pending from the last close would otherwise switch the models off while the
    // carousel is open.
    CancelInvoke("HideSkin");
    SetEnabled(true);
}

void SkinSelection::RefreshData() {
    if (anim_lock != nullptr) {
        // A trigger not yet consumed when the player steps on quickly would stay set and could
        // play the previous skin's lock animation.
        anim_lock->ResetTrigger("hide");
        anim_lock->ResetTrigger("show");
    }
    if (but_left != nullptr) {
        but_left->SetInteractable(current_selection != 0);
    }
    if (but_right != nullptr) {
        but_right->SetInteractable(current_selection != kSkinCount - 1);
    }
    if (text_name != nullptr) {
        text_name->SetText(Localization::Get(NameTerm(current_selection)));
    }
    if (text_index != nullptr) {
        text_index->SetText(std::to_string(current_selection + 1) + " / " + std::to_string(kSkinCount));
    }
    bool selectable = true;
    if (current_selection >= kFreeSkins) {
        // For skin 7 this gives task 2 and, below, the term "Skin3": tasks count from 0, their
        // terms from 1.
        task_selection = current_selection - kFreeSkins;
        const int32_t goal = StaticValues::taskValues[static_cast<size_t>(task_selection)];
        loc_string = "Skin" + std::to_string(current_selection - (kFreeSkins - 1));
        if (GameData::data() != nullptr && Unlocked(*GameData::data(), task_selection)) {
            // An unlocked task shows its goal as reached, whatever its statistic reads now.
            task_result = goal;
        } else {
            UpdateCurrentTaskValue();
            selectable = false;
        }
        if (img_task != nullptr) {
            img_task->SetEnabled(true);
        }
        if (text_task != nullptr) {
            text_task->SetText(Localization::Get(loc_string));
        }
        if (text_current != nullptr) {
            text_current->SetText(std::to_string(task_result) + " / " + std::to_string(goal));
        }
    } else {
        if (img_task != nullptr) {
            img_task->SetEnabled(false);
        }
        if (text_task != nullptr) {
            text_task->SetText("");
        }
        if (text_current != nullptr) {
            text_current->SetText("");
        }
    }
    if (but_select != nullptr) {
        but_select->SetInteractable(selectable);
    }
    if (anim_lock != nullptr) {
        anim_lock->SetTrigger(selectable ? "hide" : "show");
    }
    // The row moves against the selection: skin 3 stands at x = 45, so a target of -45 brings it
    // to the centre.
    offsetX_target = -skin_range * static_cast<float>(current_selection);
}

void SkinSelection::UpdateCurrentTaskValue() {
    task_result = TaskStatistic(task_selection);
}

// Tests the value left in task_result, not one it looks up. A task already unlocked returns early,
// so the popup is raised once per unlock.
void SkinSelection::UpdateTask(int32_t task_id) {
    GameData* profile = GameData::data();
    if (profile == nullptr || task_id < 0 || task_id >= kTaskCount) {
        return;
    }
    if (Unlocked(*profile, task_id)) {
        return;
    }
    if (task_result < StaticValues::taskValues[static_cast<size_t>(task_id)]) {
        return;
    }
    // A short list grows to all 20 tasks before the write; existing entries keep their values and
    // new ones start locked.
    if (profile->skinUnlock.size() < static_cast<size_t>(kTaskCount)) {
        profile->skinUnlock.resize(static_cast<size_t>(kTaskCount), false);
    }
    profile->skinUnlock[static_cast<size_t>(task_id)] = true;
    // Met in the middle of a match: the line is written without touching the heap.
    char line[64];
    std::snprintf(line, sizeof line, "SKINS task %d met: skin %d unlocked", static_cast<int>(task_id),
                  static_cast<int>(task_id + kFreeSkins));
    Log::Line(line);
    if (InfoPopups* popups = InfoPopups::Instance()) {
        popups->NewSkin();
    }
}

// Stops at the first locked task, met or not: as goals rise within a group, a later one cannot be
// met before it. With task 2 unlocked, gems test task 3 alone; a jump past two goals unlocks the
// second on the next notification.
void SkinSelection::RefreshGroup(int32_t first, int32_t last, int32_t value) {
    const GameData* profile = GameData::data();
    if (profile == nullptr) {
        return;
    }
    for (int32_t t = first; t <= last; ++t) {
        if (!Unlocked(*profile, t)) {
            task_selection = t;
            task_result = value;
            UpdateTask(t);
            return;
        }
    }
}

void SkinSelection::RefreshScores(int32_t scores) {
    // Passes the running match score, since TaskStatistic would give best_score here.
    RefreshGroup(0, 1, scores);
}

void SkinSelection::RefreshGems() {
    // Every task of a group watches the same statistic, so asking for its first task is enough.
    RefreshGroup(2, 4, TaskStatistic(2));
}

void SkinSelection::RefreshMagnet() {
    RefreshGroup(5, 6, TaskStatistic(5));
}

void SkinSelection::RefreshBlocks() {
    RefreshGroup(7, 9, TaskStatistic(7));
}

void SkinSelection::RefreshKing() {
    RefreshGroup(10, 10, TaskStatistic(10));
}

void SkinSelection::RefreshRank() {
    RefreshGroup(11, 16, TaskStatistic(11));
}

void SkinSelection::RefreshDays() {
    RefreshGroup(17, 19, TaskStatistic(17));
}

void SkinSelection::PlayUI(int32_t id) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayUI(id);
    }
}

void SkinSelection::Next() {
    PlayUI(0);
    // The buttons' interactable flags keep the view in range; the clamp only guards direct calls.
    current_selection = std::min(current_selection + 1, kSkinCount - 1);
    RefreshData();
}

void SkinSelection::Previous() {
    PlayUI(0);
    current_selection = std::max(current_selection - 1, 0);
    RefreshData();
}

void SkinSelection::Select() {
    PlayUI(0);
    if (GameData::data() != nullptr) {
        // The lock is not tested here; RefreshData applies it by making but_select unresponsive on
        // a locked skin.
        GameData::data()->skin_selected = current_selection;
    }
    Hide();
}

void SkinSelection::Close() {
    PlayUI(1);
    Hide();
}

// Starts the slide only: Update is still running from Show and parks the row later, while the main
// menu appears at once.
void SkinSelection::Hide() {
    UIManager::HideUI(UIManager::id::SkinSelection);
    isShow = false;
    offsetY_target = kOutOfView;
    if (MainMenu* menu = MainMenu::Instance()) {
        menu->Show();
    }
}

void SkinSelection::HideSkin() {
    if (obj_skins != nullptr) {
        obj_skins->SetActive(false);
    }
}

}  // namespace arena
