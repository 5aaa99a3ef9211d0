/*
 * Builds the widgets of the main menu, the results board, the bonus offer and the popups, plus the
 * floating score texts and the objects that keep rank medals and days. Build reads the tuning
 * once, then fills the screens it is given and stores pointers to the new labels, images, buttons
 * and animators in the game components that drive them later. Animations are set up here as named
 * states on animators that start switched off, so the components decide when they run. The results
 * board and the offer are separate screens that meet through GameResults::Instance().
 */
#include "content/arena/ResultsScreensBuilder.h"

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/arena/ArenaContext.h"
#include "content/arena/MenuIcons.h"
#include "content/arena/RankStarIcon.h"
#include "game/menus/DaysManager.h"
#include "game/menus/MainMenu.h"
#include "game/results/GameResults.h"
#include "game/results/InfoPopups.h"
#include "game/results/PlayerTextUI.h"
#include "game/results/PopupPlacement.h"
#include "game/results/RankMedals.h"
#include "game/results/ResultRow.h"
#include "game/shell/DisableAnim.h"
#include "game/shell/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/DataFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

using Screen = ScreenParts::Screen;
using Tuning = ResultsScreensBuilder::Tuning;

constexpr const char* kTuningFile = "ui/results.json";

// Anchors are fractions of the parent with y pointing up. Positions under kTop therefore go down
// with negative y, and positions under kBottom go up into the screen with positive y.
const glm::vec2 kCenter{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};
const glm::vec2 kBottom{0.5f, 0.0f};

// Used when the file lacks them: bronze, silver, gold, diamond, platinum, master, last.
constexpr glm::vec4 kDefaultRankColors[RankMedals::kRankNames] = {
    {0.80f, 0.50f, 0.20f, 1.0f}, {0.78f, 0.82f, 0.87f, 1.0f}, {1.00f, 0.78f, 0.16f, 1.0f},
    {0.43f, 0.86f, 1.00f, 1.0f}, {0.67f, 0.94f, 0.84f, 1.0f}, {0.78f, 0.47f, 1.00f, 1.0f},
    {1.00f, 0.35f, 0.35f, 1.0f}};

// Takes the colour by value, so the caller's colour keeps its own alpha.
glm::vec4 WithAlpha(glm::vec4 c, float a) {
    c.a = a;
    return c;
}

// The file is read on the first call and the result lives as long as the program, so the returned
// reference stays valid and later edits to the file have no effect until a restart. Problems are
// logged once, at that first read.
const Tuning& LoadTuning() {
    static const Tuning tuning = [] {
        DataFile file(kTuningFile);
        Tuning read = ResultsScreensBuilder::ReadTuning(file);
        if (!file.Clean()) {
            Log::Line("RESULTS " + file.Report("the built-in tuning is used where it is wrong"));
        }
        return read;
    }();
    return tuning;
}

// --- Widgets -----------------------------------------------------------------

Text* Label(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, float fontSize, const glm::vec4& color, const char* term = nullptr) {
    Text* text = ScreenParts::MakeText(parent, name, anchor, position, size, fontSize, color);
    // Without a term the text stays unset, for labels whose words are written elsewhere. With one,
    // the translation is looked up now, at build time.
    if (term != nullptr) {
        text->SetText(Localization::Get(term));
    }
    return text;
}

// A picture that takes no touches; rounded unless it is a plain backdrop.
Image* Panel(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size, const glm::vec4& color, bool rounded = true) {
    Image* image = ScreenParts::MakeImage(parent, name, anchor, position, size, color);
    image->raycastTarget = false;
    if (rounded) {
        ScreenParts::Round(image);
    }
    return image;
}

Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const glm::vec4& color, const char* term,
                   float fontSize, const glm::vec4& textColor) {
    // The shared look: a capsule on a lip, darker pressed, grey disabled.
    ScreenParts::MakePanel(parent, name + " Lip", anchor, position + glm::vec2(0.0f, -12.0f), size,
                           glm::vec4(0.0f, 0.0f, 0.0f, 0.3f), ScreenParts::Pill);
    // The lip above is a sibling 12 units lower, not a child of this image. Scaling the button's
    // object, as the continue button's states do, moves the face and its label but leaves the lip
    // where it is.
    Image* back = ScreenParts::MakeImage(parent, name, anchor, position, size, color);
    ScreenParts::Round(back, ScreenParts::Pill);
    auto* button = back->Owner()->AddComponent<Button>();
    button->targetGraphic = back;
    ScreenParts::StyleButton(button, color);
    Text* label = Label(back->Owner(), "Label", kCenter, glm::vec2(0.0f),
                        size - glm::vec2(40.0f, 10.0f), fontSize, textColor, term);
    // A long translation shrinks on one line instead of wrapping out of the capsule. The label box
    // leaves 20 units free at either side, so a 640 wide button gives its text 600.
    label->wordWrap = false;
    label->shrinkToFit = true;
    return button;
}

// States over a canvas group and the object's scale: "hidden" first (the default, invisible),
// then "show" (pops in) and "hide" (shrinks away).
Animator* AddPopStates(GameObject* object, float seconds) {
    auto* group = object->AddComponent<CanvasGroup>();
    // Set by hand because the animator below starts disabled: until it is enabled the "hidden"
    // clip writes nothing, and the card would otherwise show at full alpha from the start.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    auto alpha = [group](const float& a) { group->alpha = a; };
    auto scale = [object](const glm::vec3& s) { object->SetLocalScale(s); };
    auto* animator = object->AddComponent<Animator>();
    AnimationClip hidden(0.0f);
    hidden.AddFloat(alpha, {{0.0f, 0.0f}});
    animator->AddState("hidden", std::move(hidden));
    // Fading in takes 60% of the time while the scale runs the full length. With 0.35 seconds the
    // card is opaque after 0.21 and spends the rest settling from the OutBack overshoot.
    AnimationClip show(seconds);
    show.AddFloat(alpha, {{0.0f, 0.0f, Ease::EaseOut}, {seconds * 0.6f, 1.0f}});
    show.AddVec3(scale, {{0.0f, glm::vec3(0.6f), Ease::OutBack}, {seconds, glm::vec3(1.0f)}});
    animator->AddState("show", std::move(show));
    AnimationClip hide(seconds);
    // Ends at scale 0.85 with alpha 0. "hidden" does not restore the scale, and need not: "show"
    // writes its own starting scale of 0.6.
    hide.AddFloat(alpha, {{0.0f, 1.0f, Ease::EaseIn}, {seconds, 0.0f}});
    hide.AddVec3(scale, {{0.0f, glm::vec3(1.0f), Ease::EaseIn}, {seconds, glm::vec3(0.85f)}});
    animator->AddState("hide", std::move(hide));
    animator->SetEnabled(false);
    return animator;
}

// --- Main menu -----------------------------------------------------------------

void BuildNameField(MainMenu* menu, GameObject* panel, const Tuning& t) {
    // The typed text and the placeholder are two labels in the same centred 700 by 100 box, 30
    // units in from either end of the pill, so the hint sits where the name will appear. Both are
    // handed to the InputField, and the field itself to the menu.
    Image* back = ScreenParts::MakeImage(panel, "Name", kTop, {0.0f, -170.0f}, {760.0f, 120.0f},
                                         t.look.Color("field"));
    ScreenParts::Round(back, ScreenParts::Pill);
    auto* field = back->Owner()->AddComponent<InputField>();
    field->characterLimit = 20;
    field->textComponent = Label(back->Owner(), "Text", kCenter, glm::vec2(0.0f), {700.0f, 100.0f},
                                 60.0f, glm::vec4(1.0f));
    field->textComponent->wordWrap = false;
    field->placeholder = Label(back->Owner(), "Placeholder", kCenter, glm::vec2(0.0f),
                               {700.0f, 100.0f}, 52.0f, t.look.Color("placeholder"), "menu.name");
    // Every edit reaches the profile, so quitting while typing keeps the name.
    field->onValueChanged.AddListener([menu](const std::string&) { menu->UpdatePlayerName(); });
    menu->inputField = field;
}

void BuildRankCard(MainMenu* menu, GameObject* panel, const Tuning& t) {
    GameObject* card =
        Panel(panel, "Rank", kTop, {0.0f, -400.0f}, {900.0f, 270.0f}, t.look.Color("card"))
            ->Owner();
    // The medal, rank name, progress bar and goal text go into MainMenu's fields, so the card is
    // only a frame with placeholders until the menu fills them in. The medal starts on picture 0
    // of the sheet.
    menu->rank_image =
        Panel(card, "Medal", {0.0f, 0.5f}, {40.0f, 0.0f}, {210.0f, 210.0f}, glm::vec4(1.0f), false);
    menu->rank_image->sprite = Sprite{ResultsScreensBuilder::kMedalSheet, 0};
    menu->rank_image->preserveAspect = true;
    menu->text_rankName =
        Label(card, "RankName", kCenter, {110.0f, 70.0f}, {600.0f, 90.0f}, 64.0f, glm::vec4(1.0f));
    menu->rank_slider =
        ScreenParts::MakeBar(card, "Progress", kCenter, {110.0f, -10.0f}, {580.0f, 44.0f},
                             t.look.Color("barBack"), t.look.Color("barFill"), 20.0f);
    ScreenParts::RoundOff(menu->rank_slider);
    // The points under the bar's right end, followed by the star rank points carry everywhere.
    menu->text_rankGoal = Label(card, "Goal", kCenter, {85.0f, -80.0f}, {530.0f, 70.0f}, 44.0f,
                                t.look.Color("text"));
    // Measured from the card's centre, the bar ends at 110 + 580/2 = 400. The goal text ends at 85
    // + 530/2 = 350 and the 48 wide star spans 354 to 402, so text and star together finish under
    // the bar's end. Right alignment keeps the digits against the star whatever their count.
    menu->text_rankGoal->wordWrap = false;
    menu->text_rankGoal->alignment = TextAnchor::MiddleRight;
    // Registered before the sprite below names the sheet. Repeating the call is harmless, so no
    // builder here has to rely on another having run first.
    RankStarIcon::Register();
    Image* star = Panel(card, "GoalStar", kCenter, {378.0f, -80.0f}, {48.0f, 48.0f}, glm::vec4(1.0f), false);
    star->sprite = Sprite{RankStarIcon::kSheet, RankStarIcon::kStar};
}

void BuildMainMenu(const ArenaContext& context, const Screen& screen, const Tuning& t) {
    // The MainMenu component has to be on the screen's root already, unlike GameResults and
    // InfoPopups, which their builders add themselves. If it is absent this screen stays without
    // widgets, but Build still goes on to the others.
    auto* menu = screen.root->GetComponent<MainMenu>();
    if (menu == nullptr) {
        Log::Line("RESULTS the main menu screen has no MainMenu: its widgets are not built");
        return;
    }
    GameObject* panel = screen.panel;
    BuildNameField(menu, panel, t);
    // The best score on a dark chip of its own: readable over every sky and floor colour.
    Image* chip = Panel(panel, "BestChip", kTop, {0.0f, -302.0f}, {380.0f, 72.0f}, t.look.Color("chip"));
    ScreenParts::Round(chip, ScreenParts::Pill);
    menu->text_bestScore = Label(chip->Owner(), "Best", kCenter, glm::vec2(0.0f), {360.0f, 66.0f}, 44.0f,
                                 t.look.Color("best"));
    menu->text_bestScore->wordWrap = false;
    BuildRankCard(menu, panel, t);

    // Low enough that the menu model stands clear above Play on phones and tablets alike.
    Button* play =
        MakeButton(panel, "Play", kBottom, {0.0f, 320.0f}, {640.0f, 186.0f}, t.look.Color("button"),
                   "menu.play", 84.0f, t.look.Color("buttonText"));
    // The listeners hold the raw menu pointer, so the MainMenu must live at least as long as these
    // buttons can be clicked.
    play->onClick.AddListener([menu] { menu->SelectPlay(); });
    // The two secondary buttons are 400 wide and centred at -210 and 210, so they end at -10 and
    // start at 10, leaving a gap of 20 units between them.
    Button* skins = MakeButton(panel, "Skins", kBottom, {-210.0f, 130.0f}, {400.0f, 132.0f},
                               t.look.Color("buttonSecondary"), "menu.skins", 58.0f,
                               t.look.Color("buttonSecondaryText"));
    skins->onClick.AddListener([menu] { menu->SelectSkins(); });
    Button* settings = MakeButton(panel, "Settings", kBottom, {210.0f, 130.0f}, {400.0f, 132.0f},
                                  t.look.Color("buttonSecondary"), "menu.settings", 58.0f,
                                  t.look.Color("buttonSecondaryText"));
    settings->onClick.AddListener([menu] { menu->SelectSettings(); });

    // PresentationBuilder::Build puts this animator in the context, so it has to run before this
    // builder for the menu to get the model's "show" and "hide" states.
    menu->anim_playerSkin = context.menuModelAnimator;
}

// --- Results -------------------------------------------------------------------

// The label draws "strs" as the rank-point star, so "+30strs" reads as a number and a star.
void MarkRankPoints(Text* label) {
    // Called for each label that carries points; after the first registration it returns at once.
    // The text itself keeps the letters, so code that writes such a label must end the amount with
    // kWord to get the star.
    RankStarIcon::Register();
    label->spriteSheet = RankStarIcon::kSheet;
    label->SetSpriteWords({{RankStarIcon::kWord, RankStarIcon::kStar}});
}

// The reward label: invisible ("hidden", the default) until "show" pops it in.
Animator* BuildRewardLabel(GameResults* results, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, float fontSize, const Tuning& t) {
    Text* reward = Label(parent, "Reward", anchor, position, size, fontSize,
                         WithAlpha(t.look.Color("reward"), 0.0f));
    reward->wordWrap = false;
    reward->alignment = TextAnchor::MiddleRight;
    MarkRankPoints(reward);
    results->text_reward = reward;
    GameObject* object = reward->Owner();
    // The label was created with alpha 0, so its present colour serves as the clear one and this
    // is the same tint made opaque. Sharing red, green and blue keeps the fade from passing
    // through another hue. Both are copied into the clips, so a colour set on the label later is
    // overwritten when a clip plays.
    const glm::vec4 shown = WithAlpha(reward->color, 1.0f);
    const glm::vec4 clear = reward->color;
    auto color = [reward](const glm::vec4& c) { reward->color = c; };
    auto* animator = object->AddComponent<Animator>();
    AnimationClip hidden(0.0f);
    hidden.AddColor(color, {{0.0f, clear}});
    animator->AddState("hidden", std::move(hidden));
    AnimationClip show(0.45f);
    // The text is opaque after 0.2 seconds while it is still shrinking from 1.8 times its size,
    // which it finishes at 0.45. The colour then holds its last key.
    show.AddColor(color, {{0.0f, clear, Ease::EaseOut}, {0.2f, shown}});
    show.AddVec3([object](const glm::vec3& s) { object->SetLocalScale(s); },
                 {{0.0f, glm::vec3(1.8f), Ease::OutBack}, {0.45f, glm::vec3(1.0f)}});
    animator->AddState("show", std::move(show));
    animator->SetEnabled(false);
    return animator;
}

// The continue button's own states: "Normal" (the default), "Pressed" and "Disabled", reached
// by the button's triggers of the same names. Its colours when locked are the shared disabled
// look; the states only move it.
Animator* BuildContinueStates(Button* button) {
    GameObject* object = button->Owner();
    // Makes the button drive its animator when its state changes. The state names below must match
    // the button's trigger names exactly.
    button->transition = Selectable::Transition::Animation;
    auto scale = [object](const glm::vec3& s) { object->SetLocalScale(s); };
    auto* animator = object->AddComponent<Animator>();
    // Starts above the resting size, at 1.08, so coming back from "Pressed" at 0.94 reads as a
    // small bounce instead of a plain return.
    AnimationClip normal(0.15f);
    normal.AddVec3(scale, {{0.0f, glm::vec3(1.08f), Ease::OutBack}, {0.15f, glm::vec3(1.0f)}});
    animator->AddState("Normal", std::move(normal));
    AnimationClip pressed(0.1f);
    pressed.AddVec3(scale, {{0.0f, glm::vec3(1.0f), Ease::EaseOut}, {0.1f, glm::vec3(0.94f)}});
    animator->AddState("Pressed", std::move(pressed));
    AnimationClip disabled(0.2f);
    disabled.AddVec3(scale, {{0.0f, glm::vec3(1.0f), Ease::EaseOut}, {0.2f, glm::vec3(0.96f)}});
    animator->AddState("Disabled", std::move(disabled));
    // One transition for each state, with the trigger named like the state it leads to. Leaving
    // from any state means no pair of states needs its own link.
    for (const char* state : {"Normal", "Pressed", "Disabled"}) {
        animator->AddAnyStateTransition(state, state, false);
    }
    animator->SetEnabled(false);
    return animator;
}

// Where the board's parts go, in canvas units down from the board's top.
constexpr float kBoardTop = 60.0f;
// The parts have to fit in this height: the rank row's caption starts at 960 and is 80 tall,
// ending at 1040 of 1060. The continue button is placed from this value too and moves along with
// it.
constexpr float kBoardHeight = 1060.0f;
constexpr float kBoardWidth = 940.0f;
constexpr float kRowsTop = 190.0f;
// With the gap, rows are 106 apart. A seventh row starts at 190 + 6 * 106 = 826 and ends at 922,
// clear of the rank row at 960; an eighth would end at 1028 and run into it.
constexpr float kRowHeight = 96.0f;
constexpr float kRowGap = 10.0f;
constexpr float kRankRowTop = 960.0f;

// One row: place, skin icon, name and points in columns; the label the results write the
// row's full text to is kept, unseen, for whoever reads it.
void BuildResultRow(GameResults* results, GameObject* board, int row, const Tuning& t) {
    const glm::vec2 rowSize{kBoardWidth - 40.0f, kRowHeight};
    // Row 0 lies at -190 and row 2 at -190 - 2 * 106 = -402, measured from the board's top edge.
    const glm::vec2 position{0.0f, -kRowsTop - static_cast<float>(row) * (kRowHeight + kRowGap)};
    Image* back = Panel(board, "Row" + std::to_string(row), kTop, position, rowSize, t.look.Color("rowBack"));
    GameObject* object = back->Owner();
    auto* columns = object->AddComponent<ResultRow>();

    Text* place = Label(object, "Place", {0.0f, 0.5f}, {22.0f, 0.0f}, {70.0f, 86.0f}, 52.0f, t.look.Color("rowPlace"));
    // The place follows from the row's position, so it is written once here and the label is not
    // kept in ResultRow. Results must therefore be filled in from first place downwards.
    place->SetText(std::to_string(row + 1));
    place->wordWrap = false;
    columns->img_skin = Panel(object, "Skin", {0.0f, 0.5f}, {104.0f, 0.0f}, {62.0f, 62.0f}, glm::vec4(1.0f), false);
    columns->img_skin->sprite = Sprite{MenuIcons::kSheet, MenuIcons::Disc};
    // A child of the skin disc, shifted up and to the left, so it follows the disc and looks like
    // a highlight on a ball.
    Image* shine = Panel(columns->img_skin->Owner(), "Shine", kCenter, {-9.0f, 10.0f}, {22.0f, 22.0f},
                         glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), false);
    shine->sprite = Sprite{MenuIcons::kSheet, MenuIcons::Disc};

    constexpr float kNameX = 190.0f;
    constexpr float kPointsWidth = 170.0f;
    // The name gets what the other columns leave: 900 - 190 - 170 - 30 = 510 units, from 190 to
    // 700. The points column begins at 900 - 28 - 170 = 702. Names too long for this end in an
    // ellipsis instead of running into the points.
    columns->text_name = Label(object, "Name", {0.0f, 0.5f}, {kNameX, 0.0f},
                               {rowSize.x - kNameX - kPointsWidth - 30.0f, 86.0f}, 46.0f, t.look.Color("rowText"));
    columns->text_name->alignment = TextAnchor::MiddleLeft;
    columns->text_name->wordWrap = false;
    columns->text_name->ellipsis = true;
    columns->text_points = Label(object, "Points", {1.0f, 0.5f}, {-28.0f, 0.0f}, {kPointsWidth, 86.0f}, 50.0f,
                                 t.look.Color("rowPoints"));
    columns->text_points->alignment = TextAnchor::MiddleRight;
    columns->text_points->wordWrap = false;

    // The human's row: a bright edge on its left end besides its own colour.
    Image* mark = Panel(object, "You", {0.0f, 0.5f}, {6.0f, 0.0f}, {12.0f, kRowHeight - 24.0f}, t.look.Color("rowMark"));
    ScreenParts::Round(mark, ScreenParts::Pill);
    columns->obj_mark = mark->Owner();
    // Off in each row at first, since which place the human takes is not known while the screen is
    // built.
    columns->obj_mark->SetActive(false);

    Text* label = Label(object, "Text", kCenter, glm::vec2(0.0f), rowSize - glm::vec2(40.0f, 10.0f), 46.0f,
                        WithAlpha(t.look.Color("rowText"), 0.0f));
    label->wordWrap = false;
    // Appended in the order the rows are built, so text_results[i] belongs to row i as long as the
    // caller counts up from 0.
    results->text_results.push_back(label);
}

// The board of rows slides in; its first frame also puts the reward label back to hidden, so a
// new match never shows the last one's reward before the offer is answered.
Animator* BuildBoardStates(GameObject* board, Animator* reward) {
    auto* group = board->AddComponent<CanvasGroup>();
    RectTransform* rect = RectTransform::Ensure(board);
    // The resting place is read now and copied into the clip, so the board must already be where
    // it belongs. With the rest at -60 the slide starts at -220, 160 units lower. Moving the board
    // later would not last: the next "show" brings it back here.
    const glm::vec2 rest = rect->anchoredPosition;
    auto* animator = board->AddComponent<Animator>();
    AnimationClip show(0.5f);
    show.AddFloat([group](const float& a) { group->alpha = a; },
                  {{0.0f, 0.0f, Ease::EaseOut}, {0.3f, 1.0f}});
    show.AddVec2([rect](const glm::vec2& p) { rect->anchoredPosition = p; },
                 {{0.0f, rest + glm::vec2(0.0f, -160.0f), Ease::OutBack}, {0.5f, rest}});
    // The reward's animator is enabled first because it may still be switched off from the build.
    // Playing "hidden" from time 0 then writes the clear colour over whatever the last match left.
    show.AddEvent(0.0f, [reward] {
        reward->SetEnabled(true);
        reward->Play("hidden", -1, 0.0f);
    });
    animator->AddState("show", std::move(show));
    animator->SetEnabled(false);
    return animator;
}

void BuildResults(const Screen& screen, const Tuning& t) {
    // The rows' skin discs and their shines take pictures from this sheet, so it is registered
    // before they are built.
    MenuIcons::Register();
    auto* results = screen.root->AddComponent<GameResults>();
    // The zero size is a placeholder: Stretch makes the dimming layer fill its parent on each
    // screen size.
    Panel(screen.panel, "Dim", kCenter, glm::vec2(0.0f), glm::vec2(0.0f), t.look.Color("dim"),
          false)
        ->Owner()
        ->GetComponent<RectTransform>()
        ->Stretch();
    // One opaque board holds every text of the results: nothing of the arena shows through it.
    ScreenParts::MakeShadow(screen.panel, "BoardShadow", kTop, {0.0f, -kBoardTop}, {kBoardWidth, kBoardHeight});
    Image* boardBack = Panel(screen.panel, "Board", kTop, {0.0f, -kBoardTop}, {kBoardWidth, kBoardHeight},
                             t.look.Color("board"));
    GameObject* board = boardBack->Owner();
    Label(board, "Title", kTop, {0.0f, -40.0f}, {kBoardWidth - 80.0f, 120.0f}, 88.0f, t.look.Color("title"),
          "results.title");
    // Ascending order matters here, because each call appends its label to text_results.
    for (int row = 0; row < GameResults::kRows; ++row) {
        BuildResultRow(results, board, row, t);
    }

    // The rank points of the placement at once, then the reward label with the offer's answer.
    Text* caption = Label(board, "RewardCaption", {0.0f, 1.0f}, {50.0f, -kRankRowTop}, {500.0f, 80.0f}, 50.0f,
                          t.look.Color("subtle"), "results.rankPoints");
    caption->alignment = TextAnchor::MiddleLeft;
    caption->wordWrap = false;
    caption->shrinkToFit = true;
    // The points box is 100 tall and starts 10 higher than the caption's 80, so both are centred
    // 1000 units below the board's top. The reward label is built in this same spot with the same
    // size and font, and stays clear until its "show" state plays.
    results->text_rankWon = Label(board, "RankWon", {1.0f, 1.0f}, {-50.0f, -kRankRowTop + 10.0f},
                                  {380.0f, 100.0f}, 76.0f, t.look.Color("reward"));
    results->text_rankWon->alignment = TextAnchor::MiddleRight;
    results->text_rankWon->wordWrap = false;
    MarkRankPoints(results->text_rankWon);
    results->anim_reward = BuildRewardLabel(results, board, {1.0f, 1.0f}, {-50.0f, -kRankRowTop + 10.0f},
                                            {380.0f, 100.0f}, 76.0f, t);
    // Comes after the reward label because the board's first frame resets that label's animator,
    // which must exist by now to be captured.
    results->anim_results = BuildBoardStates(board, results->anim_reward);

    // Right under the board; while the offer is open it lies under the offer.
    results->but_cont =
        MakeButton(screen.panel, "Continue", kTop, {0.0f, -(kBoardTop + kBoardHeight + 70.0f)}, {640.0f, 180.0f},
                   t.look.Color("button"), "results.continue", 76.0f, t.look.Color("buttonText"));
    results->anim_but_cont = BuildContinueStates(results->but_cont);
    // Continue goes straight to the GameResults on this screen, so the captured pointer needs no
    // lookup, unlike the offer's buttons on their own screen.
    results->but_cont->onClick.AddListener([results] { results->Continue(); });
}

// The offer: an opaque sheet along the bottom, below the results board, so the rows and the
// rank points already won stay in view beside what the bonus adds.
void BuildBonusOffer(const Screen& screen, const Tuning& t) {
    Image* dim = Panel(screen.panel, "Dim", kCenter, glm::vec2(0.0f), glm::vec2(0.0f), t.look.Color("offerDim"),
                       false);
    dim->raycastTarget = true;  // the results below take no touches while the offer is open
    RectTransform::Ensure(dim->Owner())->Stretch();
    // As wide as the results board, so the sheet lines up with its edges. The shadow and the card
    // share this size and position and have to change together.
    const glm::vec2 size{kBoardWidth, 730.0f};
    const glm::vec2 position{0.0f, 40.0f};
    ScreenParts::MakeShadow(screen.panel, "Shadow", kBottom, position, size);
    GameObject* card = Panel(screen.panel, "Card", kBottom, position, size, t.look.Color("sheet"))->Owner();
    Label(card, "Title", kTop, {0.0f, -26.0f}, {size.x - 80.0f, 100.0f}, 72.0f, t.look.Color("title"),
          "bonus.title");
    Text* amount = Label(card, "Amount", kTop, {0.0f, -116.0f}, {700.0f, 124.0f}, 106.0f, t.look.Color("reward"));
    // Literal text, written once at build time. MarkRankPoints below makes the "strs" ending draw
    // as a star, so the player sees +10 and a star.
    amount->SetText("+10strs");
    amount->wordWrap = false;
    MarkRankPoints(amount);
    Label(card, "Text", kTop, {0.0f, -246.0f}, {size.x - 120.0f, 110.0f}, 44.0f, t.look.Color("text"),
          "bonus.text");
    // The results screen sits below this one; the controls reach it through its instance.
    Button* watch =
        MakeButton(card, "Watch", kBottom, {0.0f, 200.0f}, {640.0f, 150.0f}, t.look.Color("button"),
                   "bonus.watch", 64.0f, t.look.Color("buttonText"));
    // The instance is looked up at the click, not at build time, so this screen can be built
    // without a results screen. If there is none, the click does nothing; the decline button below
    // works the same way.
    watch->onClick.AddListener([] {
        if (GameResults* results = GameResults::Instance()) {
            results->ShowRewardAds();
        }
    });
    Button* close = MakeButton(card, "NoThanks", kBottom, {0.0f, 50.0f}, {460.0f, 110.0f},
                               t.look.Color("buttonSecondary"), "bonus.noThanks", 48.0f,
                               t.look.Color("buttonSecondaryText"));
    close->onClick.AddListener([] {
        if (GameResults* results = GameResults::Instance()) {
            results->CloseRewardAds();
        }
    });
}

// --- Popups ----------------------------------------------------------------------

// A banner along the bottom edge, or along the top when the bottom holds buttons the player
// needs (the main menu's, the offer's): popups inform and never cover a usable button.
GameObject* PopupCard(GameObject* parent, const std::string& name, const Tuning& t) {
    Image* card =
        Panel(parent, name, kBottom, {0.0f, 95.0f}, {860.0f, 140.0f}, t.look.Color("popup"));
    auto* placement = card->Owner()->AddComponent<PopupPlacement>();
    // The first spot repeats the position the card is created with, so the two have to be changed
    // together. The second is the place along the top.
    placement->spots = {{kBottom, {0.0f, 95.0f}}, {kTop, {0.0f, -14.0f}}};
    return card->Owner();
}

void BuildPopups(const Screen& screen, const Tuning& t) {
    auto* popups = screen.root->AddComponent<InfoPopups>();
    // Popups only inform: nothing on them takes touches, so the screens below stay usable.
    GameObject* rank = PopupCard(screen.panel, "NewRank", t);
    // Shifted 70 to the right to clear the medal. On the 860 wide card the title spans 430 + 70 -
    // 320 = 180 to 820, while the medal takes 30 to 160.
    Text* rankTitle = Label(rank, "Title", kCenter, {70.0f, 0.0f}, {640.0f, 120.0f}, 66.0f,
                            t.look.Color("popupAccent"), "popup.newRank");
    rankTitle->wordWrap = false;
    rankTitle->shrinkToFit = true;
    popups->img_newRank = Panel(rank, "Medal", {0.0f, 0.5f}, {30.0f, 0.0f}, {130.0f, 130.0f},
                                glm::vec4(1.0f), false);
    popups->img_newRank->sprite = Sprite{ResultsScreensBuilder::kMedalSheet, 0};
    popups->img_newRank->preserveAspect = true;
    // Each card gets its own canvas group and animator, so the two popups fade independently
    // although they are built in the same place.
    popups->anim_newRank = AddPopStates(rank, 0.35f);

    GameObject* skin = PopupCard(screen.panel, "NewSkin", t);
    Text* skinTitle = Label(skin, "Title", kCenter, glm::vec2(0.0f), {800.0f, 120.0f}, 66.0f,
                            t.look.Color("popupAccent"), "popup.newSkin");
    skinTitle->wordWrap = false;
    skinTitle->shrinkToFit = true;
    popups->anim_newSkin = AddPopStates(skin, 0.35f);
}

// --- Floating texts --------------------------------------------------------------

// One label over the arena: the returned place is what PlayerTextUI moves; the label on it
// climbs and fades with "play", then switches its own controller off.
GameObject* BuildFloatingLabel(GameObject* holder, const std::string& name, const glm::vec4& color,
                               const Tuning& t, std::vector<Animator*>& anims) {
    // Two objects split the work: the place is moved over the arena, while the clip below writes
    // the label's local position. On a single object the climb would overwrite the placement.
    GameObject* place = GameObject::Create(name, holder);
    GameObject* label = GameObject::Create("Label", place);
    label->SetLocalRotation(glm::angleAxis(glm::radians(t.tilt), glm::vec3(1.0f, 0.0f, 0.0f)));
    // Brings canvas units down to world units. With a scale of 0.01, for example, the 400 by 160
    // canvas would cover 4 by 1.6 units in the arena.
    label->SetLocalScale(glm::vec3(t.scale));
    label->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    label->AddComponent<RectTransform>()->sizeDelta = glm::vec2(400.0f, 160.0f);
    GameObject* textObject = GameObject::Create("Text", label);
    textObject->AddComponent<RectTransform>()->Stretch();
    auto* text = textObject->AddComponent<Text>();
    text->fontSize = t.fontSize;
    text->wordWrap = false;
    text->SetText("+1");
    text->color = WithAlpha(color, 0.0f);
    // A dark rim keeps the small number readable on the pale floor.
    text->outlineColor = glm::vec4(0.12f, 0.08f, 0.16f, 0.85f);
    text->outlineWidth = 2.5f;

    const float s = t.seconds;
    const float base = t.scale;
    const glm::vec4 shown = WithAlpha(color, 1.0f);
    const glm::vec4 clear = text->color;
    auto* animator = label->AddComponent<Animator>();
    // Added first and empty, so it is the default state: enabling the animator without playing
    // "play" shows nothing.
    animator->AddState("idle", AnimationClip(0.0f));
    AnimationClip play(s);
    play.AddVec3([label](const glm::vec3& p) { label->SetLocalPosition(p); },
                 {{0.0f, {0.0f, 0.4f, 0.0f}, Ease::EaseOut}, {s, {0.0f, 0.4f + t.rise, 0.0f}}});
    // The keys are fractions of the tuned scale, so the label pops from half to its full size in
    // the first quarter of the clip whatever the scale is set to.
    play.AddVec3([label, base](const glm::vec3& k) { label->SetLocalScale(k * base); },
                 {{0.0f, glm::vec3(0.5f), Ease::OutBack}, {0.25f * s, glm::vec3(1.0f)}});
    // For a clip of one second: fades in until 0.15, stays opaque until 0.6 and is clear again at
    // 1. The times are fractions of the length, so a change to seconds stretches the whole course.
    play.AddColor([text](const glm::vec4& c) { text->color = c; }, {{0.0f, clear, Ease::EaseOut},
                                                                    {0.15f * s, shown},
                                                                    {0.6f * s, shown, Ease::EaseIn},
                                                                    {s, clear}});
    auto* off = label->AddComponent<DisableAnim>();
    // Fires at the clip's last moment, when the colour has faded out, so a label stopped here
    // stays invisible. Showing it again means enabling its animator before playing "play".
    play.AddEvent(s, [off] { off->DisableAnimator(); });
    animator->AddState("play", std::move(play));
    animator->SetEnabled(false);
    // One animator is added per call, and the callers store the returned place in the same order,
    // so place i and animator i of a pool belong to the same label.
    anims.push_back(animator);
    return place;
}

// Labels are made up front in pools of fixed size, so showing a text during a match creates no
// objects. The pool sizes limit how many tile and gem texts can be in view at once.
void BuildFloatingTexts(const Tuning& t) {
    GameObject* holder = GameObject::Create("FloatingTexts");
    auto* texts = holder->AddComponent<PlayerTextUI>();
    for (int i = 0; i < t.tilePool; ++i) {
        texts->pos_platrofm.push_back(BuildFloatingLabel(holder, "Tile" + std::to_string(i),
                                                         t.look.Color("tileText"), t,
                                                         texts->anims_platform));
    }
    for (int i = 0; i < t.gemPool; ++i) {
        texts->pos_energy.push_back(BuildFloatingLabel(
            holder, "Gem" + std::to_string(i), t.look.Color("gemText"), t, texts->anims_energy));
    }
    // There is a single magnet label and PlayerTextUI holds its animator in a plain field, so this
    // vector just catches it. The call adds exactly one animator, which makes front() valid.
    std::vector<Animator*> magnet;
    texts->pos_magnet = BuildFloatingLabel(holder, "Magnet", t.look.Color("magnetText"), t, magnet);
    texts->anim_magnet = magnet.front();
}

// --- Progress --------------------------------------------------------------------

void BuildProgress(const Tuning& t) {
    GameObject* keeper = GameObject::Create("Progress");
    auto* medals = keeper->AddComponent<RankMedals>();
    // The sprite's index in the list equals its picture number on the medal sheet, so the sheet
    // must hold its medals in stage order.
    for (int stage = 0; stage < RankMedals::kStages; ++stage) {
        medals->sprites.push_back(Sprite{ResultsScreensBuilder::kMedalSheet, stage});
    }
    // Colours are indexed by rank name, a count kept apart from the medal stages above. Their
    // order is that of the defaults, bronze first and last place at the end.
    for (const glm::vec4& color : t.rankColors) {
        medals->colors.push_back(color);
    }
    keeper->AddComponent<DaysManager>();
}

}  // namespace

ResultsScreensBuilder::Tuning ResultsScreensBuilder::ReadTuning(DataFile& file) {
    Tuning t;
    // The defaults go in before the file is looked at, so a missing section or a short list leaves
    // usable colours behind.
    for (int i = 0; i < RankMedals::kRankNames; ++i) {
        t.rankColors[i] = kDefaultRankColors[i];
    }
    t.look = ScreenParts::ReadLook(file);
    const nlohmann::json& root = file.Root();
    if (const nlohmann::json* colors = file.Array(root, "rankColors", DataFile::Has(root, "rankColors"))) {
        // A wrong count is reported but what fits is still read. With five colours the first five
        // are replaced and the other two keep their defaults; with nine the last two are ignored.
        if (colors->size() != static_cast<size_t>(RankMedals::kRankNames)) {
            file.Problem("rankColors", "must hold 7 colours, Bronze to Last");
        }
        for (int i = 0; i < RankMedals::kRankNames && static_cast<size_t>(i) < colors->size(); ++i) {
            file.Rgba((*colors)[static_cast<size_t>(i)], "rankColors[" + std::to_string(i) + "]", t.rankColors[i]);
        }
    }
    if (const nlohmann::json* f = file.Object(root, "floating", DataFile::Has(root, "floating"))) {
        // Reads a key if it is there and otherwise leaves the value from Tuning alone, so a file
        // may name just the settings it wants to change.
        const auto optional = [&file, f](const char* key, float low, float high, float& out) {
            if (DataFile::Has(*f, key)) {
                file.Float(*f, key, low, high, out);
            }
        };
        // The pools hold 1 to 64 labels: with a lower limit of 0 a pool could end up with nothing
        // to show.
        if (DataFile::Has(*f, "tilePool")) {
            file.Int(*f, "tilePool", 1, 64, t.tilePool);
        }
        if (DataFile::Has(*f, "gemPool")) {
            file.Int(*f, "gemPool", 1, 64, t.gemPool);
        }
        optional("rise", 0.0f, 100.0f, t.rise);
        // The lower limit keeps the clip's length above zero, since the floating label's key times
        // are fractions of it. The scale below has a lower limit above zero too, which keeps the
        // text from collapsing to nothing.
        optional("seconds", 0.05f, 10.0f, t.seconds);
        optional("scale", 0.0001f, 10.0f, t.scale);
        optional("tilt", -90.0f, 90.0f, t.tilt);
        optional("fontSize", 1.0f, 500.0f, t.fontSize);
    }
    return t;
}

void ResultsScreensBuilder::Build(ArenaContext& context, const Screen* screens, size_t count) {
    const Tuning& t = LoadTuning();
    // The progress keeper and the floating texts are objects of their own, outside the screens, so
    // they are built even when the array lacks one of these screens.
    BuildProgress(t);
    // A screen that At does not find is skipped and the remaining ones are still built.
    if (const Screen* menu = ScreenParts::At(screens, count, UIManager::id::MainMenu, "RESULTS")) {
        BuildMainMenu(context, *menu, t);
    }
    if (const Screen* results = ScreenParts::At(screens, count, UIManager::id::GameResults, "RESULTS")) {
        BuildResults(*results, t);
    }
    if (const Screen* offer = ScreenParts::At(screens, count, UIManager::id::IncreaseReward, "RESULTS")) {
        BuildBonusOffer(*offer, t);
    }
    if (const Screen* popups = ScreenParts::At(screens, count, UIManager::id::InfoPopups, "RESULTS")) {
        BuildPopups(*popups, t);
    }
    BuildFloatingTexts(t);
}

}  // namespace arena
