#include "content/arena/ScreensBuilder.h"

#include <string>

#include "content/arena/ArenaContext.h"
#include "content/arena/MenuScreensBuilder.h"
#include "content/arena/ScreenParts.h"
#include "game/menus/MainMenu.h"
#include "game/shell/BackButton.h"
#include "game/shell/GameBegin.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

using Look = ScreenParts::Look;
using Screen = ScreenParts::Screen;

// The screens in registry order: the index is the screen id, so slot 11 (no
// screen has that id) holds an empty screen. Popups draw above the rest.
struct ScreenSlot {
    const char* name;
    int sortingOrder;
};
constexpr ScreenSlot kSlots[] = {
    {"MainMenu", 10},       {"IngameInfo", 5}, {"SkinSelection", 12}, {"LoadingScreen", 30},
    {"Settings", 20},       {"GameBegin", 6},  {"GameResults", 15},   {"InfoPopups", 40},
    {"Privacy", 50},        {"Credits", 21},   {"AdsTime", 45},       {"Unused", 0},
    {"IncreaseReward", 41}, {"Boom", 4},
};

const glm::vec2 kCenter{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kTopLeft{0.0f, 1.0f};

void BuildLoading(const Screen& screen, const Look& look) {
    // On the screen's own object, so it draws behind the panel.
    auto* background = screen.root->AddComponent<Image>();
    background->color = look.Color("loadingBackground");

    auto* loading = screen.root->AddComponent<LoadingScreen>();
    loading->text_info = ScreenParts::MakeText(screen.panel, "Info", {0.5f, 0.42f}, glm::vec2(0.0f),
                                               {900.0f, 90.0f}, 56.0f, look.Color("loadingText"));
    ScreenParts::MakeBar(screen.panel, "Progress", {0.5f, 0.36f}, glm::vec2(0.0f), {820.0f, 44.0f},
                         look.Color("barBack"), look.Color("barFill"), 100.0f);
    loading->text_tips = ScreenParts::MakeText(screen.panel, "Tip", {0.5f, 0.14f}, glm::vec2(0.0f),
                                               {900.0f, 220.0f}, 40.0f, look.Color("tipText"));
    // Its frame tick runs only while loading.
    loading->SetEnabled(false);
}

void BuildCountdown(const Screen& screen, const Look& look) {
    auto* countdown = screen.root->AddComponent<GameBegin>();
    countdown->text_count =
        ScreenParts::MakeText(screen.panel, "Count", kCenter, {0.0f, 120.0f}, {900.0f, 320.0f},
                              240.0f, look.Color("countText"));
    countdown->text_count->wordWrap = false;
}

// The human's size-up indicator: a badge under the clock that pops up and
// fades each time the body grows. State "0" (first, so the default) keeps it
// invisible while the screen is shown; the roster plays "1".
Animator* BuildSizeUp(const Screen& screen, const Look& look) {
    Image* badge = ScreenParts::MakeImage(screen.panel, "SizeUp", kTop, {0.0f, -190.0f},
                                          {120.0f, 120.0f}, look.Color("sizeUp"));
    badge->raycastTarget = false;
    GameObject* object = badge->Owner();
    const glm::vec4 shown = badge->color;
    const glm::vec4 clear{shown.r, shown.g, shown.b, 0.0f};
    badge->color = clear;
    auto* animator = object->AddComponent<Animator>();
    AnimationClip idle(0.0f);
    idle.AddColor([badge](const glm::vec4& c) { badge->color = c; }, {{0.0f, clear}});
    animator->AddState("0", std::move(idle));
    AnimationClip pop(1.0f);
    pop.AddVec3([object](const glm::vec3& s) { object->SetLocalScale(s); },
                {{0.0f, glm::vec3(0.2f), Ease::OutBack}, {0.3f, glm::vec3(1.0f)}});
    pop.AddColor([badge](const glm::vec4& c) { badge->color = c; },
                 {{0.0f, shown}, {0.6f, shown, Ease::EaseIn}, {1.0f, clear}});
    animator->AddState("1", std::move(pop));
    animator->SetEnabled(false);
    return animator;
}

void BuildIngame(const Screen& screen, const Look& look) {
    auto* info = screen.root->AddComponent<IngameInfo>();
    info->text_timer = ScreenParts::MakeText(screen.panel, "Timer", kTop, {0.0f, -80.0f},
                                             {400.0f, 100.0f}, 72.0f, look.Color("timerText"));
    info->color_playerRank = look.Color("rowPlayer");
    info->color_enemyRank = look.Color("rowEnemy");
    const glm::vec2 rowSize{440.0f, 60.0f};
    for (int row = 0; row < IngameInfo::kRows; ++row) {
        // The own-place row sits a little apart from the top three.
        const float gap = row == IngameInfo::kRows - 1 ? 16.0f : 0.0f;
        const glm::vec2 position{rowSize.x * 0.5f + 24.0f,
                                 -(170.0f + row * (rowSize.y + 8.0f) + gap)};
        Image* image = ScreenParts::MakeImage(screen.panel, "Rank" + std::to_string(row), kTopLeft,
                                              position, rowSize, info->color_enemyRank);
        image->raycastTarget = false;
        Text* label =
            ScreenParts::MakeText(image->Owner(), "Text", kCenter, glm::vec2(0.0f),
                                  rowSize - glm::vec2(24.0f, 0.0f), 36.0f, glm::vec4(1.0f));
        label->alignment = TextAnchor::MiddleLeft;
        label->wordWrap = false;
        // Names show exactly as typed: no markup in the rows.
        label->SetRichText(false);
        info->img_ranks.push_back(image);
    }
    // Its frame tick is the match clock: off until "Go!".
    info->SetEnabled(false);
}

}  // namespace

void ScreensBuilder::Build(ArenaContext& context) {
    const Look& look = ScreenParts::LoadLook();
    context.canvas = GameObject::Create("Canvas");
    context.canvas->AddComponent<UIManager>();
    context.canvas->AddComponent<BackButton>();

    Screen screens[std::size(kSlots)];
    for (size_t id = 0; id < std::size(kSlots); ++id) {
        screens[id] =
            ScreenParts::MakeScreen(context.canvas, kSlots[id].name, kSlots[id].sortingOrder, look);
    }
    screens[static_cast<int>(UIManager::id::MainMenu)].root->AddComponent<MainMenu>();
    const Screen& ingame = screens[static_cast<int>(UIManager::id::IngameInfo)];
    BuildIngame(ingame, look);
    Animator* sizeUp = BuildSizeUp(ingame, look);
    if (context.players != nullptr) {
        if (auto* roster = context.players->GetComponentInChildren<PlayersManager>(true)) {
            roster->anim_sizeUp = sizeUp;
        }
    }
    BuildLoading(screens[static_cast<int>(UIManager::id::LoadingScreen)], look);
    BuildCountdown(screens[static_cast<int>(UIManager::id::GameBegin)], look);
    MenuScreensBuilder::Build(context, screens, std::size(screens));
}

}  // namespace arena
