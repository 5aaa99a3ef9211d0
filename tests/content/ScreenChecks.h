#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/UIAnimation.h"
#include "game/shell/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace arena::test {

// Looks at one rendered frame of the screenshot tour as a player would, for faults a picture
// shows: a panel that holds text and lets the arena show through, a popup over a button the
// player needs, a dialog with the screen below sticking out around it, a label too faint
// against what is behind it. Each fault goes under its kind.
class ScreenChecks {
public:
    using Faults = std::map<std::string, std::vector<std::string>>;
    static constexpr const char* kOpaque = "opaque panels";
    static constexpr const char* kPopups = "popups off buttons";
    static constexpr const char* kDialogs = "dialogs cover what is below";
    static constexpr const char* kContrast = "label contrast";
    static constexpr const char* kModel = "menu model off buttons";

    ScreenChecks(const std::string& where, Faults& faults) : where_(where), faults_(faults) {}

    // render draws the current frame again; the world is moved out of the camera's view for it.
    void Opaque(const Bitmap& picture, const std::function<bool(Bitmap&)>& render) {
        std::vector<const Image*> panels;
        for (const UIAnimation* screen : Shown()) {
            for (const Image* image : screen->Owner()->GetComponentsInChildren<Image>()) {
                const std::string& name = image->Owner()->Name();
                // Judged once fully shown (a fading screen lets the arena through on purpose),
                // whatever the panel's own colour.
                if ((name == "Board" || name == "Card" || name == "Rank") && image->Enabled() &&
                    CanvasGroup::AlphaAt(image->Owner()) > 0.99f) {
                    panels.push_back(image);
                }
            }
        }
        if (panels.empty()) {
            return;
        }
        GameObject* camera = Camera::Main()->Owner();
        const glm::vec3 at = camera->Position();
        camera->SetPosition(at + glm::vec3(0.0f, 100000.0f, 0.0f));
        Bitmap away;
        const bool drawn = render(away);
        camera->SetPosition(at);
        if (!drawn) {
            Add(kOpaque, "no picture without the arena");
            return;
        }
        const float inset = 40.0f * static_cast<float>(picture.Width()) / 1080.0f;  // past the round corners
        for (const Image* panel : panels) {
            const Rect r = Inside(panel->Rect()->ScreenRect(), inset, picture);
            int through = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); y += 3) {
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); x += 3) {
                    through += Difference(Up(picture, x, y), Up(away, x, y)) > 1 ? 1 : 0;
                }
            }
            if (through > 0) {
                Add(kOpaque, panel->Owner()->Name() + ": the arena shows through at " + std::to_string(through) +
                                 " sampled pixels");
            }
        }
    }

    // The model standing in the menu's picture meets none of the menu's buttons: the frame
    // drawn without it is the same on and around every button the player can press.
    void ModelOffButtons(const Bitmap& picture, const std::function<bool(Bitmap&)>& render, GameObject* model,
                         UIManager::id menu) {
        const UIAnimation* screen = UIManager::uiAnim().at(static_cast<size_t>(menu));
        if (model == nullptr || !model->ActiveSelf() || !screen->IsShown()) {
            return;
        }
        model->SetActive(false);
        Bitmap without;
        const bool drawn = render(without);
        model->SetActive(true);
        if (!drawn) {
            Add(kModel, "no picture without the model");
            return;
        }
        const float margin = 16.0f * static_cast<float>(picture.Width()) / 1080.0f;
        for (const Button* button : screen->Owner()->GetComponentsInChildren<Button>()) {
            if (!button->IsInteractable()) {
                continue;
            }
            const Rect r = Inside(button->Owner()->GetComponent<RectTransform>()->ScreenRect(), -margin, picture);
            int touched = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); y += 2) {
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); x += 2) {
                    touched += Difference(Up(picture, x, y), Up(without, x, y)) > 8 ? 1 : 0;
                }
            }
            if (touched > 0) {
                Add(kModel, "the model reaches " + button->Owner()->Name() + " at " + std::to_string(touched) +
                                " sampled pixels");
            }
        }
    }

    // No popup that shows covers a button of another shown screen that can be pressed.
    void Popups() {
        for (const UIAnimation* screen : Shown()) {
            if (screen != UIManager::uiAnim().at(static_cast<size_t>(UIManager::id::InfoPopups))) {
                continue;
            }
            for (const Image* popup : screen->Owner()->GetComponentsInChildren<Image>()) {
                if (popup->Owner()->Parent() == nullptr || popup->Owner()->Parent()->Name() != "Panel" ||
                    popup->DrawColor().a < 0.5f) {
                    continue;
                }
                const Rect p = popup->Rect()->ScreenRect();
                for (const UIAnimation* other : Shown()) {
                    if (other == screen) {
                        continue;
                    }
                    for (const Button* button : other->Owner()->GetComponentsInChildren<Button>()) {
                        const Rect b = button->Owner()->GetComponent<RectTransform>()->ScreenRect();
                        if (button->IsInteractable() && p.Intersect(b).width * p.Intersect(b).height > 0.0f) {
                            Add(kPopups, popup->Owner()->Name() + " covers " + button->Owner()->Name());
                        }
                    }
                }
            }
        }
    }

    // A dialog (a screen with a card) hides each widget of the screens below that it overlaps
    // whole: nothing of them sticks out around its card.
    void Dialogs() {
        for (const UIAnimation* dialog : Shown()) {
            const GameObject* card = Find(dialog->Owner(), "Card");
            if (card == nullptr || dialog->Owner()->GetComponent<Canvas>() == nullptr) {
                continue;
            }
            const Rect c = card->GetComponent<RectTransform>()->ScreenRect();
            const int order = dialog->Owner()->GetComponent<Canvas>()->sortingOrder;
            for (const UIAnimation* below : Shown()) {
                const Canvas* canvas = below->Owner()->GetComponent<Canvas>();
                if (below == dialog || canvas == nullptr || canvas->sortingOrder >= order) {
                    continue;
                }
                for (const Graphic* g : below->Owner()->GetComponentsInChildren<Graphic>()) {
                    const Rect r = g->Rect()->ScreenRect();
                    const bool wholeScreen = r.width >= static_cast<float>(Screen::Width()) - 1.0f;
                    // A soft shadow fades out past its card by design.
                    const bool shadow = g->Owner()->Name().find("Shadow") != std::string::npos;
                    if (!g->Enabled() || g->DrawColor().a < 0.05f || wholeScreen || shadow || r.Intersect(c).width <= 0.0f ||
                        r.Intersect(c).height <= 0.0f) {
                        continue;
                    }
                    const Rect inside = r.Intersect(c);
                    if (inside.width < r.width - 2.0f || inside.height < r.height - 2.0f) {
                        Add(kDialogs, g->Owner()->Name() + " sticks out of the " + dialog->Owner()->Name() + " card");
                    }
                }
            }
        }
    }

    // A label's ink stands out from what is behind it by a luminance contrast of at least minimum.
    void Contrast(const Text& text, const Bitmap& picture, float minimum) {
        const Rect r = Inside(text.Rect()->ScreenRect(), 0.0f, picture);
        const glm::u8vec4 ink(glm::round(glm::clamp(text.DrawColor(), 0.0f, 1.0f) * 255.0f));
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
                const glm::u8vec4 p = Up(picture, x, y);
                if (Difference(p, ink) > 90) {
                    sum += glm::vec3(p) / 255.0f;
                    count++;
                }
            }
        }
        if (count < 10) {
            return;  // nothing but ink: the label checks elsewhere report it
        }
        const float ratio = Ratio(Luminance(glm::vec3(ink) / 255.0f), Luminance(sum / static_cast<float>(count)));
        if (ratio < minimum) {
            char text_ratio[16];
            std::snprintf(text_ratio, sizeof text_ratio, "%.2f", ratio);
            Add(kContrast, "\"" + text.PlainText() + "\" (" + text.Owner()->Name() + "): contrast " + text_ratio);
        }
    }

private:
    static std::vector<const UIAnimation*> Shown() {
        std::vector<const UIAnimation*> shown;
        for (const UIAnimation* ui : UIManager::uiAnim()) {
            if (ui != nullptr && ui->IsShown()) {
                shown.push_back(ui);
            }
        }
        return shown;
    }
    static const GameObject* Find(const GameObject* root, const std::string& name) {
        for (int i = 0; i < root->ChildCount(); ++i) {
            const GameObject* child = root->Child(i);
            if (child->Name() == name && child->ActiveInHierarchy()) {
                return child;
            }
            if (const GameObject* found = Find(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    static Rect Inside(const Rect& r, float inset, const Bitmap& picture) {
        const Rect shrunk{r.x + inset, r.y + inset, std::max(0.0f, r.width - 2.0f * inset),
                          std::max(0.0f, r.height - 2.0f * inset)};
        return shrunk.Intersect(Rect{0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height())});
    }
    static glm::u8vec4 Up(const Bitmap& picture, int x, int yUp) { return picture.Pixel(x, picture.Height() - 1 - yUp); }
    static int Difference(glm::u8vec4 a, glm::u8vec4 b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    static float Luminance(glm::vec3 c) {
        auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    }
    static float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }
    void Add(const char* kind, const std::string& fault) { faults_[kind].push_back(where_ + ": " + fault); }

    std::string where_;
    Faults& faults_;
};

}  // namespace arena::test
