/*
 * Makes hidden UI screens and the widgets that go on them, and draws in code the white shapes
 * those widgets are tinted and sliced from. A Look read from the JSON file supplies the clip
 * length, poses and colours; MakeScreen turns it into six animator states that move between a
 * hidden and a shown pose. The widget makers build on one another: MakeImage and MakeText create
 * the objects, MakePanel and MakeShadow add a shape, and MakeButton stacks panels and a label. The
 * shapes live in one shared sheet, registered by the first helper that needs it, so callers have
 * no setup call to make. Objects belong to the parent passed in, and the returned pointers are
 * plain handles.
 */
#include "content/arena/ScreenParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/SafeArea.h"
#include "game/shell/UIAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/storage/DataFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DisabledLook.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr const char* kLookFile = "ui/screens.json";

// Where a screen stands in a state: faded in or out, scaled, slid aside.
struct Pose {
    float alpha = 1.0f;
    float scale = 1.0f;
    float slide = 0.0f;
};

// The parts of one screen that a clip writes to. The group fades and gates touches for the whole
// screen, while scale and slide act on the panel below it, so the root with the canvas stays
// still.
struct Targets {
    CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    RectTransform* panelRect = nullptr;
};

// Builds one transition. Each clip writes alpha, scale, slide and touch flags even when a value
// does not change, so nothing is left over from the clip before: after "hide" the panel still has
// hiddenScale, and "show_l" puts it back to 1 from its first key. The ease passed in shapes the
// scale; alpha and slide use EaseOut.
AnimationClip MakeClip(const Targets& t, Pose from, Pose to, float seconds, Ease ease) {
    AnimationClip clip(seconds);
    // The tracks hold copies of these raw pointers, so the group, panel and rect must live as long
    // as the animator that plays the clip.
    CanvasGroup* group = t.group;
    GameObject* panel = t.panel;
    RectTransform* rect = t.panelRect;
    clip.AddFloat([group](const float& a) { group->alpha = a; },
                  {{0.0f, from.alpha, Ease::EaseOut}, {seconds, to.alpha}});
    clip.AddVec3([panel](const glm::vec3& s) { panel->SetLocalScale(s); },
                 {{0.0f, glm::vec3(from.scale), ease}, {seconds, glm::vec3(to.scale)}});
    clip.AddVec2(
        [rect](const glm::vec2& p) { rect->anchoredPosition = p; },
        {{0.0f, glm::vec2(from.slide, 0.0f), Ease::EaseOut}, {seconds, glm::vec2(to.slide, 0.0f)}});
    // Touches reach a screen from the first frame of a show and stop at the first frame of a hide.
    const float touchable = to.alpha > 0.5f ? 1.0f : 0.0f;
    // Driven by the target pose, not by the running alpha: a show has to.alpha 1 and gives 1, a
    // hide has 0 and gives 0. The track has a single key, so there is nothing to blend, and both
    // flags switch together.
    clip.AddFloat(
        [group](const float& on) {
            group->blocksRaycasts = on > 0.5f;
            group->interactable = on > 0.5f;
        },
        {{0.0f, touchable, Ease::Step}});
    return clip;
}

// The suffix names the side a screen comes from or leaves to. Playing "hide_l" on one screen and
// "show_r" on the next moves both leftwards, like pages of a strip.
void AddStates(Animator* animator, const Targets& t, const ScreenParts::Look& look) {
    const float s = look.clipSeconds;
    const Pose shown{1.0f, 1.0f, 0.0f};
    const Pose faded{0.0f, look.hiddenScale, 0.0f};
    // The slid poses keep scale 1, so a sideways change is a pure slide and fade; hiddenScale
    // belongs to the plain show and hide.
    const Pose left{0.0f, 1.0f, -look.slideWidth};
    const Pose right{0.0f, 1.0f, look.slideWidth};
    // "show" first: it is the default state, and its first pose is the hidden look.
    animator->AddState("show", MakeClip(t, faded, shown, s, Ease::OutBack));
    animator->AddState("hide", MakeClip(t, shown, faded, s, Ease::EaseIn));
    animator->AddState("show_l", MakeClip(t, left, shown, s, Ease::EaseOut));
    animator->AddState("show_r", MakeClip(t, right, shown, s, Ease::EaseOut));
    animator->AddState("hide_l", MakeClip(t, shown, left, s, Ease::EaseIn));
    animator->AddState("hide_r", MakeClip(t, shown, right, s, Ease::EaseIn));
}

// --- the sheet's pictures: white shapes whose alpha is the coverage ------------------------

constexpr int kRoundedPixels = 128;
// The slice border and the scale in Round are both derived from this radius, so the picture and
// its slicing change together.
constexpr float kRoundedRadius = 48.0f;  // pixels of the picture's corner
constexpr int kShadowPixels = 128;
constexpr float kShadowBlur = 22.0f;

// Signed distance from p to a rounded box centred on the origin: negative inside, 0 on the edge,
// positive outside. With half 63 and radius 48, the point (63, 0) gives q = (48, -15), so 48 + 0 -
// 48 = 0; the centre gives 0 - 15 - 48 = -63.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Calls alpha once per pixel with the offset from the picture's middle. The shape functions may
// return values far outside 0..1, which are clamped here before the conversion to a byte. Colour
// stays white even where alpha is 0, so an image's own colour can tint the shape.
template <class Alpha>
Bitmap Paint(int size, Alpha alpha) {
    Bitmap picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres, origin in the middle, y up.
            const glm::vec2 p(static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(size),
                              0.5f * static_cast<float>(size) - static_cast<float>(y) - 0.5f);
            const float a = std::clamp(alpha(p), 0.0f, 1.0f);
            picture.SetPixel(x, y, glm::u8vec4(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))));
        }
    }
    return picture;
}

Bitmap RoundedPicture() {
    // One pixel less than half the picture leaves a clear rim, so the soft edge is not cut off at
    // the border.
    const float half = 0.5f * kRoundedPixels - 1.0f;
    // 0.5 minus the distance spreads the edge over one pixel: half a pixel inside gives 1, on the
    // edge 0.5, half a pixel outside 0.
    return Paint(kRoundedPixels, [half](glm::vec2 p) { return 0.5f - RoundedBox(p, glm::vec2(half), kRoundedRadius); });
}

// A plain circle of radius 63. With slice borders of half the picture it has no middle part, so
// its quarters become the round ends of a capsule.
Bitmap PillPicture() {
    return Paint(kRoundedPixels, [](glm::vec2 p) { return 0.5f - (glm::length(p) - (0.5f * kRoundedPixels - 1.0f)); });
}

Bitmap ShadowPicture() {
    // The solid box is shrunk to a half size of 40, leaving 24 pixels around it: enough for the 22
    // of blur and 2 clear ones.
    const float half = 0.5f * kShadowPixels - kShadowBlur - 2.0f;
    return Paint(kShadowPixels, [half](glm::vec2 p) {
        const float d = RoundedBox(p, glm::vec2(half), 24.0f);
        // The fade starts 11 pixels inside the box edge and ends 22 outside it, 33 in all. On the
        // edge itself t is 11 / 33, so alpha is (2/3) squared, about 0.44; squaring gives the
        // shadow a soft tail.
        const float t = std::clamp((d + kShadowBlur * 0.5f) / (kShadowBlur * 1.5f), 0.0f, 1.0f);
        return (1.0f - t) * (1.0f - t);
    });
}

// Clear in the middle and dense towards the corners. The radius is 1 at the middle of a side,
// where alpha is 0.5 to the power 1.6, about 0.33; a corner lies near 1.41 and reaches about 0.93.
// Inside 0.55 it stays fully clear.
Bitmap VignettePicture() {
    return Paint(256, [](glm::vec2 p) {
        const float r = glm::length(p / 128.0f);
        return std::pow(std::clamp((r - 0.55f) / 0.9f, 0.0f, 1.0f), 1.6f);
    });
}

Bitmap GlowPicture() {
    return Paint(128, [](glm::vec2 p) {
        // Divided by 63 rather than 64, so the glow reaches 0 before the picture's border and
        // shows no square outline. Halfway out alpha is 0.25.
        const float r = std::clamp(glm::length(p) / 63.0f, 0.0f, 1.0f);
        return (1.0f - r) * (1.0f - r);
    });
}

Bitmap ArrowPicture() {
    return Paint(128, [](glm::vec2 p) {
        const glm::vec2 q = p / 64.0f;
        // A head (triangle) over a shaft, rounded a little.
        const float shaft = RoundedBox(q - glm::vec2(0.0f, -0.38f), glm::vec2(0.22f, 0.42f), 0.06f);
        // The largest of three half-plane tests is negative only where all three hold: above y =
        // 0.02, under the slanted sides that meet at y = 0.9, and within 0.82 of the axis, which
        // trims the sharp lower corners.
        const float head = std::max({-(q.y - 0.02f), q.y - 0.9f + std::abs(q.x) * 1.05f, std::abs(q.x) - 0.82f});
        // The smaller distance joins the two shapes. The shaft's top at 0.04 overlaps the head's
        // base at 0.02, so no gap shows; times 64 turns the result back into pixels for the soft
        // edge.
        return 0.5f - std::min(shaft, head) * 64.0f;
    });
}

RectTransform* Placed(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->Place(anchor, position, size);
    return rect;
}

}  // namespace

// A missing name is never fatal: it logs on each call and gives opaque white, which is easy to
// spot on screen.
glm::vec4 ScreenParts::Look::Color(const std::string& name) const {
    const auto it = colors.find(name);
    if (it == colors.end()) {
        Log::Line("SCREENS colour " + name + " missing, white used");
        return glm::vec4(1.0f);
    }
    return it->second;
}

// Starts from the defaults of Look and asks for a number only when the file has it, so a file may
// list just what it changes.
ScreenParts::Look ScreenParts::ReadLook(DataFile& file) {
    Look look;
    const nlohmann::json& root = file.Root();
    if (DataFile::Has(root, "clipSeconds")) {
        // The lower limit keeps the clip length above 0, so a clip's first and last keys never
        // fall on the same time.
        file.Float(root, "clipSeconds", 0.01f, 2.5f, look.clipSeconds);
    }
    if (DataFile::Has(root, "hiddenScale")) {
        file.Float(root, "hiddenScale", 0.0f, 2.0f, look.hiddenScale);
    }
    if (DataFile::Has(root, "slideWidth")) {
        file.Float(root, "slideWidth", 0.0f, 10000.0f, look.slideWidth);
    }
    if (const nlohmann::json* colors = file.Object(root, "colors", DataFile::Has(root, "colors"))) {
        for (const auto& [name, rgba] : colors->items()) {
            glm::vec4 color(1.0f);
            // Colours are judged one by one: a rejected entry is left out of the map and the
            // others still load. Asking for it later ends in Color's white.
            if (file.Rgba(rgba, "colors." + name, color)) {
                look.colors[name] = color;
            }
        }
    }
    return look;
}

const ScreenParts::Look& ScreenParts::LoadLook() {
    // Read on the first call and kept until the program ends, so the reference stays valid,
    // problems are logged once, and later edits to the file have no effect in the same run.
    static const Look look = [] {
        DataFile file(kLookFile);
        Look read = ReadLook(file);
        if (!file.Clean()) {
            Log::Line("SCREENS " + file.Report("the default look is used where it is wrong"));
        }
        return read;
    }();
    return look;
}

// Callers must handle null, which means the screen's content is skipped. The bounds test comes
// first, so with a count of 0 the array is not touched, and a negative id would become a huge
// index and fail the same test.
const ScreenParts::Screen* ScreenParts::At(const Screen* screens, size_t count, UIManager::id id, const char* who) {
    const auto index = static_cast<size_t>(id);
    if (index >= count || screens[index].root == nullptr) {
        Log::Line(std::string(who) + " screen " + std::to_string(index) + " was not made: its content is left out");
        return nullptr;
    }
    return &screens[index];
}

ScreenParts::Screen ScreenParts::MakeScreen(GameObject* registry, const std::string& name,
                                            int sortingOrder, const Look& look) {
    Screen screen;
    screen.root = GameObject::Create(name, registry);
    RectTransform::Ensure(screen.root)->Stretch();
    Canvas* canvas = screen.root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    screen.root->AddComponent<CanvasScaler>();
    // Hidden until shown: faded out and letting touches through.
    auto* group = screen.root->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;

    screen.panel = GameObject::Create("Panel", screen.root);
    RectTransform* panelRect = RectTransform::Ensure(screen.panel);
    panelRect->Stretch();
    screen.panel->AddComponent<SafeArea>();

    auto* animator = screen.root->AddComponent<Animator>();
    AddStates(animator, Targets{group, screen.panel, panelRect}, look);
    // "show" is the default state and its clip turns touches on, so the animator stays off while
    // the screen waits hidden.
    animator->SetEnabled(false);
    screen.root->AddComponent<UIAnimation>();
    return screen;
}

Text* ScreenParts::MakeText(GameObject* parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, float fontSize,
                            const glm::vec4& color) {
    GameObject* object = GameObject::Create(name, parent);
    Placed(object, anchor, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = color;
    // A hidden screen keeps its labels off; the screen's show switches them on.
    text->SetEnabled(false);
    return text;
}

// The base of the other picture helpers. It sets no sprite and leaves raycastTarget at the
// component's default, so a purely decorative image has to switch that off itself.
Image* ScreenParts::MakeImage(GameObject* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const glm::vec4& color) {
    GameObject* object = GameObject::Create(name, parent);
    Placed(object, anchor, position, size);
    auto* image = object->AddComponent<Image>();
    image->color = color;
    return image;
}

// Builds a display-only bar: the back image carries the Slider, and the fill sits in a stretched
// area below it. Touches pass through both images. The corners stay square until RoundOff is
// called.
Slider* ScreenParts::MakeBar(GameObject* parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, const glm::vec4& back,
                             const glm::vec4& fill, float maxValue) {
    Image* backImage = MakeImage(parent, name, anchor, position, size, back);
    backImage->raycastTarget = false;
    GameObject* bar = backImage->Owner();
    GameObject* area = GameObject::Create("Fill Area", bar);
    RectTransform::Ensure(area)->Stretch();
    GameObject* fillObject = GameObject::Create("Fill", area);
    RectTransform* fillRect = RectTransform::Ensure(fillObject);
    fillRect->Stretch();
    auto* fillImage = fillObject->AddComponent<Image>();
    fillImage->color = fill;
    fillImage->raycastTarget = false;

    auto* slider = bar->AddComponent<Slider>();
    slider->fillRect = fillRect;
    // The slider is made non-interactable just below; without a transition it is not tinted as a
    // disabled control.
    slider->transition = Slider::Transition::None;
    slider->SetInteractable(false);
    // The maximum is set before the value, and the starting 0 is set without telling listeners, so
    // building a bar raises no change event.
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

void ScreenParts::RegisterPictures() {
    if (SpriteLibrary::Has(kSheet)) {
        return;  // once a run: every builder that needs the pictures asks
    }
    // Made when first shown: a headless run never draws them.
    std::vector<SpriteLibrary::Maker> sheet(kPictureCount);
    sheet[Rounded] = RoundedPicture;
    sheet[Pill] = PillPicture;
    sheet[Shadow] = ShadowPicture;
    sheet[Vignette] = VignettePicture;
    sheet[Glow] = GlowPicture;
    sheet[ArrowUp] = ArrowPicture;
    SpriteLibrary::RegisterOnDemand(kSheet, std::move(sheet));
    // The corner takes 1 clear pixel plus the radius of 48; a border of 50 covers it with one to
    // spare and leaves 28 pixels in the middle to stretch.
    const float rounded = kRoundedRadius + 2.0f;
    SpriteLibrary::SetBorder(kSheet, Rounded, glm::vec4(rounded));
    SpriteLibrary::SetBorder(kSheet, Pill, glm::vec4(0.5f * kRoundedPixels));
    // A border of 60 leaves 8 pixels in the middle, inside the straight part of the box, so
    // stretching does not distort the blurred corners.
    SpriteLibrary::SetBorder(kSheet, Shadow, glm::vec4(0.5f * kShadowPixels - 4.0f));
}

// Expects the layout MakeBar produces, with the back image on the slider's own object. A bar
// without a back image, a fill or a fill image is accepted, and the missing part is skipped.
void ScreenParts::RoundOff(Slider* bar) {
    if (Image* back = bar->Owner()->GetComponent<Image>()) {
        Round(back, Pill);
    }
    if (bar->fillRect != nullptr) {
        if (Image* fill = bar->fillRect->Owner()->GetComponent<Image>()) {
            Round(fill, Pill);
        }
    }
}

void ScreenParts::Round(Image* image, Picture shape) {
    // Comes first so the sheet and its borders exist before a sprite refers to them.
    RegisterPictures();
    image->sprite = Sprite{kSheet, shape};
    image->type = Image::Type::Sliced;
    // A capsule's ends are always half its height: a scale far beyond any rectangle, fitted down.
    image->sliceScale = shape == Pill ? 100.0f : kCorner / kRoundedRadius;
}

// Lets touches through, so a panel laid over a control does not block it; MakeButton turns them
// back on for its face.
Image* ScreenParts::MakePanel(GameObject* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const glm::vec4& color,
                              Picture shape) {
    Image* image = MakeImage(parent, name, anchor, position, size, color);
    image->raycastTarget = false;
    Round(image, shape);
    return image;
}

Image* ScreenParts::MakeShadow(GameObject* parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, float alpha) {
    RegisterPictures();
    // The blur reaches past the card on every side, and the light comes from above.
    const float spread = 0.5f * kShadowPixels - 4.0f - (0.5f * kShadowPixels - kShadowBlur - 2.0f);
    Image* image = MakeImage(parent, name, anchor, position + glm::vec2(0.0f, -14.0f),
                             size + glm::vec2(2.0f * spread), glm::vec4(0.0f, 0.0f, 0.0f, alpha));
    image->raycastTarget = false;
    image->sprite = Sprite{kSheet, Shadow};
    image->type = Image::Type::Sliced;
    image->sliceScale = 1.0f;
    return image;
}

Text* ScreenParts::MakeShadowText(GameObject* parent, const std::string& name, glm::vec2 anchor,
                                  glm::vec2 position, glm::vec2 size, float fontSize,
                                  const glm::vec4& color, float drop) {
    Text* label = MakeText(parent, name, anchor, position, size, fontSize, color);
    label->shadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);
    label->shadowOffset = glm::vec2(0.0f, -drop);
    return label;
}

// Call it again when a button gets a new face colour: the tints are set afresh, while a
// DisabledLook already on the object is kept, so none is added twice.
void ScreenParts::StyleButton(Button* button, const glm::vec4& face) {
    button->transition = Selectable::Transition::ColorTint;
    button->colors.normalColor = glm::vec4(1.0f);
    // Pressed: a bright face darkens, a dark one lights up, so the press shows on either.
    const float light = glm::dot(glm::vec3(face), glm::vec3(0.299f, 0.587f, 0.114f));
    button->colors.pressedColor = light < 0.3f ? glm::vec4(1.35f, 1.35f, 1.35f, 1.0f) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    // Disabled: the one flat look of every screen (DisabledLook), not a tint of the face.
    button->colors.disabledColor = glm::vec4(1.0f);
    button->colors.disabledGreyness = 0.0f;
    if (button->Owner()->GetComponent<DisabledLook>() == nullptr) {
        auto* look = button->Owner()->AddComponent<DisabledLook>();
        look->selectable = button;
        look->faceColor = kDisabledFace;
        look->inkColor = kDisabledInk;
    }
}

Button* ScreenParts::MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, const glm::vec4& face,
                                const std::string& label, float fontSize,
                                const glm::vec4& labelColor, Picture shape) {
    // A dark lip below the face gives the button its thickness; it stays when the face is pressed.
    const float lip = std::clamp(size.y * 0.08f, 6.0f, 14.0f);
    // A sibling of the face rather than a child, and made before it, so the face covers it and the
    // button's tint does not reach it.
    Image* edge = MakePanel(parent, name + " Lip", anchor, position + glm::vec2(0.0f, -lip), size,
                            glm::vec4(0.0f, 0.0f, 0.0f, 0.3f), shape);
    (void)edge;
    Image* back = MakePanel(parent, name, anchor, position, size, face, shape);
    back->raycastTarget = true;
    auto* button = back->Owner()->AddComponent<Button>();
    button->targetGraphic = back;
    StyleButton(button, face);
    // The label is inset by a quarter of the height on each side to keep clear of round ends: a
    // 300 by 100 button leaves 250 by 92. A longer text stays on one line and shrinks.
    Text* text = MakeText(back->Owner(), "Label", {0.5f, 0.5f}, glm::vec2(0.0f, 2.0f),
                          size - glm::vec2(size.y * 0.5f, 8.0f), fontSize, labelColor);
    text->wordWrap = false;
    text->shrinkToFit = true;
    text->SetText(label);
    return button;
}

}  // namespace arena
