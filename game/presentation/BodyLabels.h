#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "game/presentation/LabelLayout.h"
#include "platform/core/Component.h"

namespace arena {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class RectTransform;
class Text;

// Puts the roster's name and score labels over the bodies on screen, after
// the camera has moved: each body's score stacked over its name in a block
// of one size wherever the body is, placed by LabelLayout so blocks never
// overlap or cover the human player's body. Sits on the labels' screen canvas,
// which must be created after the camera rig (its late tick runs after the rig's).
// While nothing draws the canvases (Canvas::Drawn() is false, as in headless runs)
// it places nothing.
class BodyLabels : public Component {
public:
    // Scene data: per player id, the block that holds its score and name labels (the roster's).
    std::array<RectTransform*, LabelLayout::kMaxLabels> blocks{};
    // Scene data: what the bots' labels keep clear of while it shows (the clock, the leaderboard,
    // the fall overlay's lines), at most LabelLayout::kMaxKeepClear.
    std::vector<RectTransform*> keepClear;
    // Scene data: the match screen's scaler; the labels scale as it does (by width on phones,
    // by height on tablets), so they keep their size beside the clock and the leaderboard.
    CanvasScaler* followScaler = nullptr;

    // The room kept between a label block and what it must clear, in canvas units.
    static constexpr float kGap = 8.0f;
    // The body's visible radius in world units at size 0 (skins share one footprint, made at
    // radius 0.5 and about 0.6 wide that way, and the arena scales them to its 0.9 contact sphere).
    static constexpr float kBodyRadius = 1.08f;

    void Awake() override;
    void LateUpdate() override;

    // How wide a label's text is, in canvas units (estimated from its characters: no font needed).
    static float TextWidth(const Text& text);
    const LabelLayout& Layout() const { return layout_; }

private:
    bool Request(int id, float scale, LabelLayout::Request& out) const;
    void Apply(int id, float scale);
    static void Outline(Text* text);

    Canvas* canvas_ = nullptr;
    CanvasScaler* scaler_ = nullptr;
    std::array<CanvasGroup*, LabelLayout::kMaxLabels> groups_{};
    std::array<LabelLayout::Request, LabelLayout::kMaxLabels> requests_{};
    std::array<Rect, LabelLayout::kMaxKeepClear> clear_{};
    LabelLayout layout_;
};

}  // namespace arena
