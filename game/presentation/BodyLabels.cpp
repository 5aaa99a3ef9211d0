#include "game/presentation/BodyLabels.h"

#include <algorithm>

#include "game/arena/King.h"
#include "game/arena/PlayerMove.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace arena {
namespace {

constexpr float kLineHeight = 1.15f;  // a line of text, in font sizes

// The advance of a character of the rounded label font, in font sizes.
float Advance(unsigned char c) {
    switch (c) {
        case ' ': case '.': case ',': case ':': case ';': case '!': case '\'': case '|':
        case 'i': case 'j': case 'l': case 'I': case '1': case 't': case 'f': case 'r':
            return 0.34f;
        case 'm': case 'w': case 'M': case 'W': case '@':
            return 0.86f;
        default:
            return c >= 'A' && c <= 'Z' ? 0.68f : 0.58f;
    }
}

// The roster's own labels of a player: its score (0) or its name (1).
Text* Label(int id, int which) {
    const PlayersManager* roster = PlayersManager::Instance();
    if (roster == nullptr) {
        return nullptr;
    }
    const std::vector<Text*>& labels = which == 0 ? roster->text_scores : roster->text_names;
    return static_cast<size_t>(id) < labels.size() ? labels[static_cast<size_t>(id)] : nullptr;
}

bool Empty(const Text* text) { return text == nullptr || text->GetText().empty(); }

float LineOf(const Text* text) { return text != nullptr ? text->fontSize * kLineHeight : 0.0f; }

}  // namespace

void BodyLabels::Awake() {
    canvas_ = Owner()->GetComponent<Canvas>();
    scaler_ = Owner()->GetComponent<CanvasScaler>();
    for (size_t i = 0; i < blocks.size(); ++i) {
        groups_[i] = blocks[i] != nullptr ? blocks[i]->Owner()->GetComponent<CanvasGroup>() : nullptr;
    }
}

float BodyLabels::TextWidth(const Text& text) {
    // Read straight from the stored text, not from its parsed runs: parsing a changed score
    // every second would allocate in steady play.
    const std::string& s = text.GetText();
    float width = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if (text.richText && byte == '<') {
            if (i + 1 < s.size() && s[i + 1] == '<') {  // an escaped "<" shows as itself
                width += Advance(byte) * text.fontSize;
                i++;
                continue;
            }
            const size_t close = s.find('>', i);
            if (close != std::string::npos) {
                width += s.compare(i + 1, 6, "sprite") == 0 ? text.fontSize : 0.0f;
                i = close;
                continue;
            }
        }
        if ((byte & 0xC0) != 0x80) {  // one advance per character, not per byte
            width += Advance(byte) * text.fontSize;
        }
    }
    return width;
}

bool BodyLabels::Request(int id, float scale, LabelLayout::Request& out) const {
    out = LabelLayout::Request{};
    const PlayersManager* roster = PlayersManager::Instance();
    const Camera* camera = Camera::Main();
    const RectTransform* block = blocks[static_cast<size_t>(id)];
    if (roster == nullptr || camera == nullptr || block == nullptr ||
        static_cast<size_t>(id) >= roster->playerMoves.size()) {
        return false;
    }
    const PlayerMove* body = roster->playerMoves[static_cast<size_t>(id)];
    const Text* score = Label(id, 0);
    const Text* name = Label(id, 1);
    if (body == nullptr || body->PlayerModel() == nullptr || Empty(name)) {
        return false;  // no body in play (the menu), or nothing to say
    }
    if (body->isFall) {
        return false;  // out of play under the floor: its label would float over the tiles above it
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const GameObject* node = body->Owner();
    const glm::vec3 centre = node->Position();
    const glm::vec3 p = camera->WorldToScreenPoint(centre, width, height);
    if (p.z <= camera->NearClip()) {
        return false;  // behind the camera
    }
    const float worldRadius = kBodyRadius * node->LocalScale().x;
    const glm::vec3 right = camera->Owner()->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 side = camera->WorldToScreenPoint(centre + right * worldRadius, width, height);
    out.shown = true;
    out.centre = glm::vec2(p);
    out.radius = glm::length(glm::vec2(side) - glm::vec2(p));
    out.depth = p.z;
    out.top = p.y + out.radius;
    const King* crown = roster->kingPlayer;
    if (crown != nullptr && crown->Enabled() && crown->target == node) {
        if (const MeshRenderer* model = crown->Owner()->GetComponentInChildren<MeshRenderer>()) {
            const glm::vec3 tip = model->Owner()->Position() +
                                  glm::vec3(0.0f, model->GetMesh()->BoundsMax().y * model->Owner()->LocalScale().y, 0.0f);
            out.top = std::max(out.top, camera->WorldToScreenPoint(tip, width, height).y);
        }
    }
    const float blockWidth = std::max(TextWidth(*name), Empty(score) ? 0.0f : TextWidth(*score));
    const float blockHeight = LineOf(name) + (Empty(score) ? 0.0f : LineOf(score));
    out.size = glm::vec2(blockWidth, blockHeight) * scale;
    return true;
}

void BodyLabels::Outline(Text* text) {
    if (text == nullptr) {
        return;
    }
    // A dark rim under light letters and a light one under dark letters: either reads on the
    // pastel floor, in its holes and on the background.
    const float light = glm::dot(glm::vec3(text->color), glm::vec3(0.299f, 0.587f, 0.114f));
    text->outlineColor = light < 0.35f ? glm::vec4(1.0f, 1.0f, 1.0f, 0.9f) : glm::vec4(0.12f, 0.08f, 0.16f, 0.9f);
    text->outlineWidth = std::max(2.0f, text->fontSize * 0.08f);
}

void BodyLabels::Apply(int id, float scale) {
    RectTransform* block = blocks[static_cast<size_t>(id)];
    CanvasGroup* group = groups_[static_cast<size_t>(id)];
    if (block == nullptr) {
        return;
    }
    const LabelLayout::Placement& placed = layout_.At(id);
    if (group != nullptr) {
        group->alpha = placed.shown ? 1.0f : 0.0f;
    }
    if (!placed.shown) {
        return;
    }
    // Anchored at its share of the screen, so a picture taken at another size still puts it there.
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    block->anchorMin = placed.rect.Min() / glm::max(screen, glm::vec2(1.0f));
    block->anchorMax = block->anchorMin;
    block->anchoredPosition = glm::vec2(0.0f);
    block->sizeDelta = placed.rect.Size() / scale;
    Outline(Label(id, 0));
    Outline(Label(id, 1));
}

void BodyLabels::LateUpdate() {
    // The blocks only place text on the picture: nothing in play reads them, so a run that draws
    // nothing (headless) leaves them where they are. The first drawn frame places them afresh.
    if (!Canvas::Drawn()) {
        return;
    }
    if (scaler_ != nullptr && followScaler != nullptr) {
        scaler_->matchWidthOrHeight = followScaler->matchWidthOrHeight;
    }
    const float scale = canvas_ != nullptr ? std::max(canvas_->ScaleFactor(), 1e-3f) : 1.0f;
    int count = 0;
    for (int id = 0; id < LabelLayout::kMaxLabels; ++id) {
        Request(id, scale, requests_[static_cast<size_t>(id)]);
        if (blocks[static_cast<size_t>(id)] != nullptr) {
            count = id + 1;
        }
    }
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    int clear = 0;
    for (const RectTransform* rect : keepClear) {
        const Graphic* graphic = rect != nullptr ? rect->Owner()->GetComponent<Graphic>() : nullptr;
        if (clear < LabelLayout::kMaxKeepClear && rect != nullptr && rect->Owner()->ActiveInHierarchy() &&
            (graphic == nullptr || graphic->Enabled()) && CanvasGroup::AlphaAt(rect->Owner()) > 0.05f) {
            clear_[static_cast<size_t>(clear++)] = rect->ScreenRect();
        }
    }
    layout_.Place(requests_.data(), count, screen, kGap * scale, clear_.data(), clear);
    for (int id = 0; id < count; ++id) {
        Apply(id, scale);
    }
}

}  // namespace arena
