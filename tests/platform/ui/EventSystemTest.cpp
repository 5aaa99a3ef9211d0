/*
 * Drives the interface by scripted touches and checks what the widgets make of them. The fixture
 * builds a runtime with an input system, an event system and one canvas. A test then places
 * widgets in canvas units, queues finger actions on the script and runs frames, since queued
 * touches reach the widgets only as frames pass. Most checks read widget state, listener counters
 * or recorded values after those frames; some call a widget directly. Expected numbers depend on
 * the 2/3 scale between canvas units and pixels.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace arena {
namespace {

// A 720 x 1280 screen (scale 2/3) with one canvas, a scripted finger and the event system.
class EventSystemTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas is made, so layout starts from 720 / 1080 = 2/3.
    // The script is handed over to the input system, and the test keeps only the pointer that
    // SetSource returns.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        touches = rt.AddSystem(std::make_unique<InputSystem>())
                      ->SetSource(std::make_unique<ScriptedTouches>());
        events = rt.AddSystem(std::make_unique<EventSystem>());
        canvas = MakeCanvas("canvas", 0);
    }

    GameObject* MakeCanvas(const char* name, int order) {
        GameObject* o = GameObject::Create(name);
        RectTransform::Ensure(o);
        o->AddComponent<Canvas>()->sortingOrder = order;
        o->AddComponent<CanvasScaler>();
        return o;
    }
    // An image placed at a canvas position (lower-left anchored), in canvas units.
    Image* Box(GameObject* parent, const char* name, Rect r) {
        // The anchor and the rectangle's lower-left corner are both measured from the parent's
        // lower-left, so nested boxes use coordinates relative to their parent, not to the canvas.
        GameObject* o = GameObject::Create(name, parent);
        RectTransform::Ensure(o)->Place({0, 0}, r.Min(), r.Size());
        return o->AddComponent<Image>();
    }
    Button* MakeButton(GameObject* parent, const char* name, Rect r, int* clicks) {
        Button* b = Box(parent, name, r)->Owner()->AddComponent<Button>();
        // The listener keeps the pointer, so the counter must outlive every tap that can reach the
        // button. A null counter is fine only for a button that is not clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Touches are scripted in pixels while widgets are placed in canvas units: canvas (150, 150)
    // becomes pixel (100, 100).
    static glm::vec2 Px(glm::vec2 canvasUnits) { return canvasUnits * (2.0f / 3.0f); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            rt.Frame(1.0f / 60.0f);
        }
    }
    // Queues the tap and then runs enough frames for press, release and click to be handled, so
    // callers can check counters straight away.
    void Tap(glm::vec2 px) {
        touches->Tap(0, px);
        Run(3);
    }

    Runtime rt;
    ScriptedTouches* touches = nullptr;
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, TouchesPressAndClickOnlyInsideAnInteractableButton) {
    int clicks = 0;
    Button* button =
        MakeButton(canvas, "button", {300, 600, 300, 150}, &clicks);  // pixels (200,400)-(400,500)
    struct Case {
        const char* what;
        glm::vec2 px;
        bool interactable;
        int clicks;
    };
    // The rectangle is half open: its lower-left corner (200, 400) counts as inside, while x = 400
    // on the right edge is already outside.
    const Case cases[] = {
        {"centre", {300, 450}, true, 1},
        {"just inside the lower-left corner", {200, 400}, true, 1},
        {"on the right edge", {400, 450}, true, 0},
        {"just above the top", {300, 500.5f}, true, 0},
        {"far outside", {50, 50}, true, 0},
        {"centre, not interactable", {300, 450}, false, 0},
    };
    // One button serves all the cases, so each must end with the finger up and the release
    // handled, or its press would leak into the next case.
    for (const Case& c : cases) {
        clicks = 0;
        button->SetInteractable(c.interactable);
        touches->Press(0, c.px);
        Run(1);
        // The expected click count doubles as the expected pressed state: a press that takes hold
        // here is also one that clicks on release.
        EXPECT_EQ(button->IsPressed(), c.clicks == 1) << c.what;
        EXPECT_EQ(button->CurrentState(), !c.interactable ? Selectable::State::Disabled
                                          : c.clicks == 1 ? Selectable::State::Pressed
                                                          : Selectable::State::Normal)
            << c.what;
        touches->Release(0);
        Run(2);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(button->IsPressed()) << c.what;
    }
}

TEST_F(EventSystemTest, AnimatedButtonSendsItsStateAsTriggers) {
    int clicks = 0;
    Button* b = MakeButton(canvas, "button", {0, 0, 300, 300}, &clicks);
    Animator* anim = b->Owner()->AddComponent<Animator>();
    // The transition is chosen before the first state change, so that change already goes to the
    // animator as a trigger instead of a tint.
    b->transition = Selectable::Transition::Animation;
    b->SetInteractable(false);
    // No frame has run yet: changing interactability sends the trigger within the call itself.
    EXPECT_TRUE(anim->IsTriggerSet("Disabled"));
    b->SetInteractable(true);
    EXPECT_TRUE(anim->IsTriggerSet("Normal"));
    // Sending a new state's trigger clears the previous one. If both stayed set, the animator
    // could still act on the outdated state.
    EXPECT_FALSE(anim->IsTriggerSet("Disabled"));
    touches->Press(0, Px({150, 150}));
    Run(1);
    EXPECT_TRUE(anim->IsTriggerSet("Pressed"));
    EXPECT_FALSE(anim->IsTriggerSet("Normal"));
    touches->Release(0);
    Run(2);
    EXPECT_TRUE(anim->IsTriggerSet("Normal"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedButtonDoesNotClick) {
    int clicks = 0;
    Button* button = MakeButton(canvas, "button", {300, 600, 300, 150}, &clicks);
    // These are raw pixels: the button spans y 400 to 500, so the drag ends 200 pixels above its
    // top edge.
    touches->Press(0, {300, 450}).DragTo(0, {300, 700}, 2).Hold(0, 1);
    Run(3);
    EXPECT_FALSE(button->IsPressed());  // the finger left it
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    touches->Release(0);
    Run(2);
    EXPECT_EQ(clicks, 0);
    // Leaving and coming back before the release still clicks.
    touches->Press(0, {300, 450}).DragTo(0, {300, 700}, 2).DragTo(0, {310, 450}, 2).Release(0);
    // The press, four drag steps and the release take six frames; the seventh is spare. The finger
    // returns 10 pixels beside where it went down, which still counts as the same button.
    Run(7);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheGraphicDrawnLastTakesTheTouch) {
    int under = 0;
    int over = 0;
    int top = 0;
    MakeButton(canvas, "under", {0, 0, 600, 600}, &under);
    MakeButton(canvas, "over", {0, 0, 300, 300}, &over);  // a later sibling draws on top
    // Canvas (150, 150) lies in both buttons and (450, 450) only in the larger one, so one tap
    // each shows that the upper button takes its touch without passing it on.
    Tap(Px({150, 150}));
    Tap(Px({450, 450}));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // A canvas with a higher sorting order covers the first one, even if made earlier.
    GameObject* popup = MakeCanvas("popup", 5);
    MakeButton(popup, "top", {0, 0, 300, 300}, &top);
    // The first canvas rises from 0 to 1 and still stays below the popup's 5, so the tap must go
    // to the popup's button.
    canvas->GetComponent<Canvas>()->sortingOrder = 1;
    Tap(Px({150, 150}));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(over, 1);
    // A group that does not block lets touches through to what lies below.
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(Px({150, 150}));
    EXPECT_EQ(over, 2);
    // A plain image with raycastTarget in front blocks; with it off, it does not.
    Image* cover = Box(canvas, "cover", {0, 0, 1080, 1920});
    Tap(Px({150, 150}));
    EXPECT_EQ(over, 2);
    cover->raycastTarget = false;
    Tap(Px({150, 150}));
    EXPECT_EQ(over, 3);
}

// A graphic whose type lists another base first sits away from the start of its object.
struct Badge {
    virtual ~Badge() = default;
    // The destructor's virtual table and this field give the base storage of its own, which pushes
    // the image part of a derived object away from offset zero.
    int stars = 3;
};
// The order of the bases matters: with Badge first, converting to Graphic* has to adjust the
// address. Code that went through void* without that adjustment would produce a wrong pointer.
class BadgeImage final : public Badge, public Image {};

TEST_F(EventSystemTest, TheDrawOrderHoldsEachShownGraphicAtItsOwnAddressOnEveryWalk) {
    Image* back = Box(canvas, "back", {0, 0, 600, 600});
    // This object has no graphic of its own. The walk must still descend through it to reach the
    // button's image.
    GameObject* plain = GameObject::Create("plain", canvas);
    RectTransform::Ensure(plain);
    // The null counter is acceptable because this test sends no touches.
    Button* button = MakeButton(plain, "button", {0, 0, 300, 300}, nullptr);
    GameObject* badgeObject = GameObject::Create("badge", canvas);
    RectTransform::Ensure(badgeObject)->Place({0, 0}, {0, 0}, {100, 100});
    BadgeImage* badge = badgeObject->AddComponent<BadgeImage>();
    Image* hidden = Box(canvas, "hidden", {0, 0, 50, 50});
    hidden->SetEnabled(false);

    Image* buttonLook = button->Owner()->GetComponent<Image>();
    // Order is parent before child and earlier sibling before later, with the disabled image left
    // out. Storing the badge here converts it to its Graphic address, which is what the walk must
    // return.
    const std::vector<Graphic*> expected = {back, buttonLook, badge};
    // The first walk learns the component types, the second answers from what it learnt.
    for (int walk = 0; walk < 2; ++walk) {
        std::vector<Graphic*> drawn;
        Canvas::CollectDrawOrder(drawn);
        EXPECT_EQ(drawn, expected) << "walk " << walk;
    }
    // The fixture is only worth its name if the graphic really is not at the object's start.
    EXPECT_NE(static_cast<void*>(static_cast<Graphic*>(badge)), static_cast<void*>(badge));
}

TEST_F(EventSystemTest, MasksAndGroupsGateTheWidgetsBelowThem) {
    int clicks = 0;
    Image* frame = Box(canvas, "frame", {0, 0, 300, 300});
    // With its own raycast target off, the frame cannot take the touch, so the results depend only
    // on the mask and the button.
    frame->raycastTarget = false;
    frame->Owner()->AddComponent<RectMask>();
    // The button is 600 wide inside a 300 wide mask, so its right half is laid out but clipped,
    // and x = 450 falls in that half.
    Button* b = MakeButton(frame->Owner(), "wide", {0, 0, 600, 300}, &clicks);
    Tap(Px({450, 150}));  // on the button, but clipped away
    EXPECT_EQ(clicks, 0);
    Tap(Px({150, 150}));
    EXPECT_EQ(clicks, 1);

    CanvasGroup* group = frame->Owner()->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->alpha = 0.5f;
    Tap(Px({150, 150}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsInteractable());
    Run(1);  // the group is seen at the late tick
    EXPECT_EQ(b->CurrentState(), Selectable::State::Disabled);
    Image* img = b->Owner()->GetComponent<Image>();
    // The group's alpha multiplies with the button's tint: a disabled alpha of 0.5 would give 0.25
    // here. Both effects must arrive together, neither replacing the other.
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.5f * b->colors.disabledColor.a);
}

// Buttons keep the list of groups above them; every way the groups' verdict can change must
// still reach the button's look within the frame.
TEST_F(EventSystemTest, ButtonsFollowEveryChangeOfTheGroupsAbove) {
    GameObject* outer = Box(canvas, "outer", {0, 0, 600, 600})->Owner();
    GameObject* inner = Box(outer, "inner", {0, 0, 600, 600})->Owner();
    GameObject* elsewhere = Box(canvas, "elsewhere", {0, 700, 600, 300})->Owner();
    int clicks = 0;
    Button* b = MakeButton(inner, "button", {0, 0, 300, 300}, &clicks);
    CanvasGroup* outerGroup = outer->AddComponent<CanvasGroup>();
    CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
    // One frame lets the button settle under both groups first, so the steps test changes to a
    // known list rather than its first build.
    Run(1);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool interactable;
    };
    // The steps build on one another and cannot be reordered. For instance, switching off the
    // inner group locks the button only because the outer group is still locked and the inner
    // one's ignore flag stops counting.
    const Step steps[] = {
        {"outer group locks", [&] { outerGroup->interactable = false; }, false},
        {"inner group ignores its parents", [&] { innerGroup->ignoreParentGroups = true; }, true},
        {"inner group switched off", [&] { innerGroup->SetEnabled(false); }, false},
        {"outer group unlocks", [&] { outerGroup->interactable = true; }, true},
        {"moved under a locked group", [&] {
             // The lock and the move happen in one step, so the next frame has to pick up a new
             // group and a new parent at once.
             elsewhere->AddComponent<CanvasGroup>()->interactable = false;
             b->Owner()->SetParent(elsewhere);
         }, false},
        {"moved back", [&] { b->Owner()->SetParent(inner); }, true},
        {"outer locks, then its object goes", [&] {
             outerGroup->interactable = false;
             innerGroup->SetEnabled(true);
             innerGroup->ignoreParentGroups = false;
             // The button leaves before the outer object is destroyed, otherwise it would go down
             // with it. It must also drop both groups from its list, as they are gone afterwards.
             b->Owner()->SetParent(canvas);
             GameObject::Destroy(outer);
         }, true},
    };
    for (const Step& step : steps) {
        step.change();
        // Interactability is read after a frame, as is the look, so a step passes only if both
        // agree on the new verdict.
        Run(1);
        EXPECT_EQ(b->IsInteractable(), step.interactable) << step.what;
        EXPECT_EQ(b->CurrentState() == Selectable::State::Disabled, !step.interactable) << step.what;
    }
}

// While nothing draws the interface a tinted button's look waits, and the first drawn frame
// shows the state a group's lock gave it; an animated button sends its trigger at once, as its
// animation moves it whether drawn or not.
TEST_F(EventSystemTest, UndrawnTintWaitsForTheDrawnFrameAndAnimatedButtonsKeepUp) {
    int clicks = 0;
    Button* tinted = MakeButton(canvas, "tinted", {0, 0, 300, 300}, &clicks);
    Button* animated = MakeButton(canvas, "animated", {0, 400, 300, 300}, &clicks);
    Animator* anim = animated->Owner()->AddComponent<Animator>();
    animated->transition = Selectable::Transition::Animation;
    // The group sits on the canvas object, so a single lock reaches both buttons and only their
    // transitions differ.
    CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
    Run(1);
    Canvas::SetDrawn(false);
    group->interactable = false;
    Run(2);
    EXPECT_FALSE(tinted->IsInteractable()) << "input reads the groups whether drawn or not";
    EXPECT_TRUE(anim->IsTriggerSet("Disabled"));
    // This setting is static rather than tied to one canvas, so it is turned back on here both for
    // the check and for whatever runs afterwards.
    Canvas::SetDrawn(true);
    Run(1);
    EXPECT_EQ(tinted->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(tinted->targetGraphic->tint, tinted->colors.disabledColor);
}

TEST_F(EventSystemTest, SliderFollowsTheFingerAlongItsArea) {
    Slider* slider = Box(canvas, "slider", {90, 900, 900, 60})->Owner()->AddComponent<Slider>();
    GameObject* fillArea = GameObject::Create("fill area", slider->Owner());
    RectTransform::Ensure(fillArea)->Stretch();
    GameObject* fill = GameObject::Create("fill", fillArea);
    slider->fillRect = RectTransform::Ensure(fill);
    slider->fillRect->Stretch();
    // The range is set before the listener is attached, so nothing it might report ends up among
    // the recorded changes.
    slider->SetMaxValue(100.0f);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // Down at 10 % of the bar, drag to 75 %, then past the end.
    touches->Press(0, Px({180, 930}))
        .DragTo(0, Px({765, 930}), 1)
        .DragTo(0, Px({2000, 930}), 1)
        .Release(0);
    // The bar runs from x 90 to 990, so a press at 180 gives (180 - 90) / 900 = 0.1, or 10 of 100.
    // The press alone moves the value, without a drag.
    Run(1);
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-3f);
    Run(1);
    EXPECT_NEAR(slider->Value(), 75.0f, 1e-3f);
    // The fill follows through its right anchor: 0.75 of the 900 wide area is 675 units.
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.75f, 1e-5f);
    EXPECT_NEAR(slider->fillRect->CanvasRect().width, 675.0f, 1e-2f);
    // The finger ends beyond both bar and screen, yet the slider keeps the drag and clamps to its
    // maximum.
    Run(2);
    EXPECT_FLOAT_EQ(slider->Value(), 100.0f);
    // The press and the two drags report one change apiece; the release adds none.
    ASSERT_EQ(changes.size(), 3u);

    slider->SetWholeNumbers(true);
    slider->SetValue(41.6f);
    // Whole numbers round to the nearest, as cutting off the fraction would give 41.
    EXPECT_FLOAT_EQ(slider->Value(), 42.0f);
    slider->SetMaxValue(20.0f);  // a smaller range pulls the value in
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
}

TEST_F(EventSystemTest, ToggleFlipsOnEachTap) {
    Image* check = Box(canvas, "check", {0, 0, 10, 10});
    // The check mark must not compete for touches with the toggle it belongs to.
    check->raycastTarget = false;
    Toggle* toggle = Box(canvas, "toggle", {100, 100, 200, 200})->Owner()->AddComponent<Toggle>();
    toggle->graphic = check;
    // Fixes the starting state, so the first tap is known to switch on.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(Px({200, 200}));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->DrawColor().a, 1.0f);
    Tap(Px({200, 200}));
    EXPECT_FALSE(toggle->IsOn());
    // The mark is hidden through its alpha.
    EXPECT_FLOAT_EQ(check->DrawColor().a, 0.0f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(EventSystemTest, InputFieldTakesTypedTextWhileFocused) {
    InputField* field =
        Box(canvas, "name", {100, 1000, 800, 120})->Owner()->AddComponent<InputField>();
    Text* label = GameObject::Create("label", field->Owner())->AddComponent<Text>();
    field->textComponent = label;
    field->characterLimit = 8;
    std::vector<std::string> edits;
    std::vector<std::string> ends;
    field->onValueChanged.AddListener([&](const std::string& s) { edits.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    field->InsertText("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap(Px({500, 1060}));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(events->FocusedInputField(), field);

    field->InsertText("<sprite=");
    field->InsertText("99>");  // over the limit of 8 characters: cut
    EXPECT_EQ(field->GetText(), "<sprite=");
    field->Backspace();
    field->Backspace();
    // After two backspaces six characters remain, leaving room for two. The newline has to go
    // before the limit is applied, or it would use up a place and the last character would be cut.
    field->InsertText("\xC3\xA9\n\xE2\x82\xAC");  // é, a newline (dropped), €
    EXPECT_EQ(field->GetText(), "<sprit\xC3\xA9\xE2\x82\xAC");
    // Length and caret count characters, not bytes: the text holds 8 characters in 11 bytes.
    EXPECT_EQ(field->Length(), 8);
    EXPECT_EQ(field->CaretPosition(), 8);
    // The caret moves from 8 to 1, behind the "<", so the forward delete removes the "s".
    field->MoveCaret(-7);
    field->DeleteForward();
    EXPECT_EQ(field->GetText(), "<prit\xC3\xA9\xE2\x82\xAC");
    // The label shows the text as typed, not as markup.
    EXPECT_FALSE(label->richText);
    EXPECT_EQ(label->PlainText(), field->GetText());

    EXPECT_TRUE(ends.empty());
    Tap(Px({50, 50}));  // a touch elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(events->FocusedInputField(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"<prit\xC3\xA9\xE2\x82\xAC"}));
    // The five are the first insert, two backspaces, the second accepted insert and the forward
    // delete. Moving the caret reports nothing.
    EXPECT_EQ(edits.size(), 5u);  // the cut insert changed nothing
}

TEST_F(EventSystemTest, DraggingInAScrollViewScrollsInsteadOfClicking) {
    Image* view = Box(canvas, "view", {0, 0, 600, 600});
    view->Owner()->AddComponent<RectMask>();
    ScrollRect* scroll = view->Owner()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia the content stops where the finger does, which makes the exact positions
    // below possible.
    scroll->inertia = false;
    Image* content =
        Box(view->Owner(), "content", {0, -1400, 600, 2000});  // its top at the view's top
    scroll->content = content->Rect();
    int clicks = 0;
    MakeButton(content->Owner(), "item", {0, 1700, 600, 200}, &clicks);  // at view y 300..500
    // The content is 2000 tall in a 600 tall view, so it can travel 1400 units. Position 1 is the
    // top (y = -1400) and 0 the bottom (y = 0).
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4f);

    Tap(Px({300, 400}));
    EXPECT_EQ(clicks, 1);
    // Up by 300 units: the content follows the finger, the button under it gets no click.
    touches->Press(0, Px({300, 400})).DragTo(0, Px({300, 700}), 6).Release(0);
    Run(8);
    EXPECT_EQ(clicks, 1);
    // -1400 + 300 = -1100: the full finger movement counts, including the part before it was
    // recognised as a drag.
    EXPECT_NEAR(content->Rect()->anchoredPosition.y, -1100.0f, 1e-2f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1100.0f / 1400.0f, 1e-4f);
    // It cannot be dragged past the content's end.
    touches->Press(0, Px({300, 100})).DragTo(0, Px({300, 1500}), 6).Release(0);
    Run(8);
    // The finger moves 1400 units from -1100, which would reach 300, but the content ends at 0.
    EXPECT_NEAR(content->Rect()->anchoredPosition.y, 0.0f, 1e-2f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-4f);
    scroll->SetNormalizedPosition({0.0f, 1.0f});
    EXPECT_NEAR(content->Rect()->anchoredPosition.y, -1400.0f, 1e-2f);
}

TEST_F(EventSystemTest, ADestroyedButtonUnderAHeldFingerIsForgotten) {
    int clicks = 0;
    Button* b = MakeButton(canvas, "button", {0, 0, 300, 300}, &clicks);
    touches->Press(0, Px({150, 150})).Hold(0, 2).Release(0);
    Run(1);
    // The button goes while the finger still holds it, and b must not be used from here on. The
    // remaining frames play the hold and the release, where the event system must not call into
    // the destroyed button.
    GameObject::Destroy(b->Owner());
    Run(4);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace arena
