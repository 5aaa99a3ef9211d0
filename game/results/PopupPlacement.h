#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace arena {

class Button;
class CanvasGroup;
class UIAnimation;

// Keeps a popup off the buttons a player needs: while the popup shows, it stands at the first of
// its spots where it covers no usable button of another shown screen (or, when every spot covers
// one, where it covers the least). Sits on the popup's object; the spots are scene data.
class PopupPlacement : public Component {
public:
    struct Spot {
        glm::vec2 anchor;    // anchor and pivot in the parent
        glm::vec2 position;  // anchored position, canvas units
    };
    std::vector<Spot> spots;

    // The spot in use, -1 before the popup has first shown.
    int Current() const { return current_; }
    // How much of the usable buttons of the other shown screens the popup covers now, in
    // square screen pixels (its full size, whatever its show animation's scale).
    float CoveredArea();

    void Awake() override;
    void LateUpdate() override;

private:
    float ShownAlpha();
    void PlaceAt(const Spot& spot);
    float CoveredAt(const Rect& popup);

    UIAnimation* ownScreen_ = nullptr;
    std::vector<Button*> buttons_;  // reused every frame: a showing popup allocates nothing
    int current_ = -1;
    // The canvas groups above, looked up again only when CanvasGroup::Generation changes.
    std::vector<const CanvasGroup*> groups_;
    uint64_t groupsGeneration_ = ~uint64_t{0};
};

}  // namespace arena
