#include "content/arena/ScreenParts.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/shell/SafeArea.h"
#include "game/shell/UIAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr const char* kLookFile = "ui/screens.json";

glm::vec4 ColorOf(const nlohmann::json& rgba) {
    glm::vec4 c(1.0f);
    for (int i = 0; i < 4; ++i) {
        c[i] = rgba.at(static_cast<size_t>(i)).get<float>() / 255.0f;
    }
    return c;
}

// Where a screen stands in a state: faded in or out, scaled, slid aside.
struct Pose {
    float alpha = 1.0f;
    float scale = 1.0f;
    float slide = 0.0f;
};

struct Targets {
    CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    RectTransform* panelRect = nullptr;
};

AnimationClip MakeClip(const Targets& t, Pose from, Pose to, float seconds, Ease ease) {
    AnimationClip clip(seconds);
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
    clip.AddFloat(
        [group](const float& on) {
            group->blocksRaycasts = on > 0.5f;
            group->interactable = on > 0.5f;
        },
        {{0.0f, touchable, Ease::Step}});
    return clip;
}

void AddStates(Animator* animator, const Targets& t, const ScreenParts::Look& look) {
    const float s = look.clipSeconds;
    const Pose shown{1.0f, 1.0f, 0.0f};
    const Pose faded{0.0f, look.hiddenScale, 0.0f};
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

RectTransform* Placed(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->Place(anchor, position, size);
    return rect;
}

}  // namespace

glm::vec4 ScreenParts::Look::Color(const std::string& name) const {
    const auto it = colors.find(name);
    if (it == colors.end()) {
        Log::Line("SCREENS colour " + name + " missing, white used");
        return glm::vec4(1.0f);
    }
    return it->second;
}

ScreenParts::Look ScreenParts::ParseLook(const std::string& json) {
    Look look;
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Line("SCREENS look file unreadable, default look used");
        return look;
    }
    try {
        look.clipSeconds = doc.value("clipSeconds", look.clipSeconds);
        look.hiddenScale = doc.value("hiddenScale", look.hiddenScale);
        look.slideWidth = doc.value("slideWidth", look.slideWidth);
        if (doc.contains("colors")) {
            for (const auto& [name, rgba] : doc.at("colors").items()) {
                look.colors[name] = ColorOf(rgba);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Line(std::string("SCREENS look file has a bad value, default look used: ") + e.what());
        return Look{};
    }
    if (!(look.clipSeconds > 0.0f) || look.clipSeconds > 2.5f) {
        Log::Line("SCREENS clipSeconds out of range, 0.35 used");
        look.clipSeconds = 0.35f;
    }
    return look;
}

const ScreenParts::Look& ScreenParts::LoadLook() {
    static const Look look = [] {
        std::ifstream in(Assets::Path(kLookFile));
        if (!in) {
            Log::Line(std::string("SCREENS look file missing: ") + Assets::Path(kLookFile));
            return Look{};
        }
        std::stringstream text;
        text << in.rdbuf();
        return ParseLook(text.str());
    }();
    return look;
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

Image* ScreenParts::MakeImage(GameObject* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, const glm::vec4& color) {
    GameObject* object = GameObject::Create(name, parent);
    Placed(object, anchor, position, size);
    auto* image = object->AddComponent<Image>();
    image->color = color;
    return image;
}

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
    slider->transition = Slider::Transition::None;
    slider->SetInteractable(false);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace arena
