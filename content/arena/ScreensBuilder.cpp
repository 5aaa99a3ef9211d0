#include "content/arena/ScreensBuilder.h"

#include <string>
#include <vector>

#include "content/arena/ArenaContext.h"
#include "content/arena/MedalArt.h"
#include "content/arena/MenuScreensBuilder.h"
#include "content/arena/ResultsScreensBuilder.h"
#include "content/arena/ScreenParts.h"
#include "game/menus/MainMenu.h"
#include "game/presentation/BodyLabels.h"
#include "game/shell/BackButton.h"
#include "game/shell/GameBegin.h"
#include "game/shell/IngameInfo.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/NoticeBanner.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/SafeArea.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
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

const glm::vec2 kTopRight{1.0f, 1.0f};

// A picture stretched over the whole screen, letting touches through.
Image* FullScreen(GameObject* parent, const std::string& name, ScreenParts::Picture picture,
                  const glm::vec4& color) {
    Image* image = ScreenParts::MakeImage(parent, name, kCenter, glm::vec2(0.0f), glm::vec2(0.0f), color);
    RectTransform::Ensure(image->Owner())->Stretch();
    image->raycastTarget = false;
    image->sprite = Sprite{ScreenParts::kSheet, picture};
    return image;
}

void BuildLoading(const Screen& screen, const Look& look) {
    // On the screen's own object, so it draws behind the panel.
    auto* background = screen.root->AddComponent<Image>();
    background->color = look.Color("loadingBackground");
    FullScreen(screen.panel, "Glow", ScreenParts::Glow, look.Color("loadingGlow"));
    FullScreen(screen.panel, "Vignette", ScreenParts::Vignette, look.Color("vignette"));

    auto* loading = screen.root->AddComponent<LoadingScreen>();
    Text* title = ScreenParts::MakeShadowText(screen.panel, "Title", {0.5f, 0.62f}, glm::vec2(0.0f),
                                              {900.0f, 160.0f}, 120.0f, look.Color("loadingTitle"), 8.0f);
    title->SetText(Localization::Get("loading.title"));
    loading->text_info = ScreenParts::MakeShadowText(screen.panel, "Info", {0.5f, 0.45f}, glm::vec2(0.0f),
                                                     {900.0f, 90.0f}, 56.0f, look.Color("loadingText"));
    Slider* bar = ScreenParts::MakeBar(screen.panel, "Progress", {0.5f, 0.39f}, glm::vec2(0.0f), {820.0f, 48.0f},
                                       look.Color("barBack"), look.Color("barFill"), 100.0f);
    ScreenParts::RoundOff(bar);
    ScreenParts::MakePanel(screen.panel, "Tip", {0.5f, 0.16f}, glm::vec2(0.0f), {940.0f, 250.0f},
                           look.Color("tipPanel"));
    loading->text_tips = ScreenParts::MakeText(screen.panel, "Tip Text", {0.5f, 0.16f}, glm::vec2(0.0f),
                                               {860.0f, 210.0f}, 44.0f, look.Color("tipText"));
    // Its frame tick runs only while loading.
    loading->SetEnabled(false);
}

// The notice card: its own canvas above every screen (and outside the screen registry,
// whose children are the screens by id), so it shows whichever screen is up. A one-line strip
// along the top edge, clear of the dialogs' titles below it.
void BuildNotice(const Look& look) {
    GameObject* root = GameObject::Create("Notice");
    RectTransform::Ensure(root)->Stretch();
    root->AddComponent<Canvas>()->sortingOrder = 90;
    root->AddComponent<CanvasScaler>();
    GameObject* panel = GameObject::Create("Panel", root);
    RectTransform::Ensure(panel)->Stretch();
    panel->AddComponent<SafeArea>();

    auto* banner = root->AddComponent<NoticeBanner>();
    Image* card = ScreenParts::MakePanel(panel, "Card", kTop, {0.0f, -52.0f}, {960.0f, 84.0f},
                                         look.Color("noticeCard"));
    card->raycastTarget = false;
    banner->obj_card = card->Owner();
    banner->fade = banner->obj_card->AddComponent<CanvasGroup>();
    banner->fade->blocksRaycasts = false;
    banner->fade->interactable = false;
    banner->text_notice = ScreenParts::MakeText(banner->obj_card, "Text", kCenter, glm::vec2(0.0f),
                                                {900.0f, 76.0f}, 38.0f, look.Color("noticeText"));
    banner->text_notice->SetEnabled(true);
    banner->obj_card->SetActive(false);
}

void BuildCountdown(const Screen& screen, const Look& look) {
    // A round badge above the body, which the camera keeps in the middle of the screen.
    ScreenParts::MakePanel(screen.panel, "Ring", kCenter, {0.0f, 470.0f}, {400.0f, 400.0f},
                           look.Color("countRing"), ScreenParts::Pill);
    ScreenParts::MakePanel(screen.panel, "Badge", kCenter, {0.0f, 470.0f}, {360.0f, 360.0f},
                           look.Color("countBadge"), ScreenParts::Pill);
    auto* countdown = screen.root->AddComponent<GameBegin>();
    countdown->text_count = ScreenParts::MakeShadowText(screen.panel, "Count", kCenter, {0.0f, 470.0f},
                                                        {900.0f, 320.0f}, 230.0f, look.Color("countText"), 10.0f);
    countdown->text_count->wordWrap = false;
}

// The human's size-up indicator: an arrow beside the clock that pops up and fades each time
// the body grows. State "0" (first, so the default) keeps it invisible while the screen is
// shown; the roster plays "1".
Animator* BuildSizeUp(const Screen& screen, const Look& look) {
    Image* badge = ScreenParts::MakeImage(screen.panel, "SizeUp", kTopRight, {-40.0f, -50.0f},
                                          {130.0f, 130.0f}, look.Color("sizeUp"));
    badge->raycastTarget = false;
    badge->sprite = Sprite{ScreenParts::kSheet, ScreenParts::ArrowUp};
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

void BuildIngame(const Screen& screen, const Look& look, std::vector<RectTransform*>& keepClear) {
    auto* info = screen.root->AddComponent<IngameInfo>();
    Image* timerBack = ScreenParts::MakePanel(screen.panel, "Timer Back", kTop, {0.0f, -40.0f}, {330.0f, 120.0f},
                                              look.Color("timerBack"), ScreenParts::Pill);
    keepClear.push_back(timerBack->Rect());
    info->text_timer = ScreenParts::MakeShadowText(screen.panel, "Timer", kTop, {0.0f, -44.0f},
                                                   {330.0f, 110.0f}, 80.0f, look.Color("timerText"));
    info->text_timer->wordWrap = false;
    info->color_playerRank = look.Color("rowPlayer");
    info->color_enemyRank = look.Color("rowEnemy");
    // Wide enough for "4. 999 - " and a long name at the rows' size.
    const glm::vec2 rowSize{540.0f, 66.0f};
    for (int row = 0; row < IngameInfo::kRows; ++row) {
        // The own-place row sits a little apart from the top three.
        const float gap = row == IngameInfo::kRows - 1 ? 18.0f : 0.0f;
        const glm::vec2 position{24.0f, -(190.0f + row * (rowSize.y + 10.0f) + gap)};
        Image* image = ScreenParts::MakePanel(screen.panel, "Rank" + std::to_string(row), kTopLeft, position,
                                              rowSize, info->color_enemyRank, ScreenParts::Pill);
        Text* label = ScreenParts::MakeText(image->Owner(), "Text", kCenter, glm::vec2(0.0f),
                                            rowSize - glm::vec2(48.0f, 0.0f), 34.0f, glm::vec4(1.0f));
        label->alignment = TextAnchor::MiddleLeft;
        // The row's text takes its player's skin colour: a dark rim keeps it clear on either row colour.
        label->outlineColor = glm::vec4(0.06f, 0.05f, 0.12f, 0.9f);
        label->outlineWidth = 3.0f;
        label->ellipsis = true;  // a name too long even for the wide row ends in "…"
        label->wordWrap = false;
        // Names show exactly as typed: no markup in the rows.
        label->SetRichText(false);
        info->img_ranks.push_back(image);
        keepClear.push_back(image->Rect());
    }
    // Its frame tick is the match clock: off until "Go!".
    info->SetEnabled(false);
}

// The fall: the screen's edges flush red while the body is out.
void BuildBoom(const Screen& screen, const Look& look, std::vector<RectTransform*>& keepClear) {
    FullScreen(screen.panel, "Flash", ScreenParts::Vignette, look.Color("boomFlash"));
    // Between the leaderboard (four rows when the human is 4th or lower) and the falling body's
    // labels in the middle, with room between the two texts.
    Text* fell = ScreenParts::MakeShadowText(screen.panel, "Fell", {0.5f, 0.71f}, glm::vec2(0.0f),
                                             {1000.0f, 150.0f}, 110.0f, look.Color("boomText"), 9.0f);
    fell->SetText(Localization::Get("ingame.fell"));
    Text* back = ScreenParts::MakeShadowText(screen.panel, "Back", {0.5f, 0.71f}, {0.0f, -145.0f},
                                             {1000.0f, 80.0f}, 54.0f, look.Color("boomSubtext"));
    back->SetText(Localization::Get("ingame.back"));
    keepClear.push_back(fell->Rect());
    keepClear.push_back(back->Rect());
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
    // The bots' labels over the bodies keep clear of the clock, the leaderboard and the fall overlay.
    std::vector<RectTransform*> keepClear;
    BuildIngame(ingame, look, keepClear);
    Animator* sizeUp = BuildSizeUp(ingame, look);
    if (context.players != nullptr) {
        if (auto* roster = context.players->GetComponentInChildren<PlayersManager>(true)) {
            roster->anim_sizeUp = sizeUp;
        }
    }
    MedalArt::Register();
    BuildLoading(screens[static_cast<int>(UIManager::id::LoadingScreen)], look);
    BuildBoom(screens[static_cast<int>(UIManager::id::Boom)], look, keepClear);
    if (context.players != nullptr) {
        if (auto* labels = context.players->GetComponentInChildren<BodyLabels>(true)) {
            labels->keepClear = keepClear;
            labels->followScaler = ingame.root->GetComponent<CanvasScaler>();
        }
    }
    BuildCountdown(screens[static_cast<int>(UIManager::id::GameBegin)], look);
    ResultsScreensBuilder::Build(context, screens, std::size(screens));
    MenuScreensBuilder::Build(context, screens, std::size(screens));
    BuildNotice(look);
}

}  // namespace arena
