/*
 * Places labels greedily: each accepted rectangle goes into taken_, and later bot labels must
 * avoid everything already there. Place therefore depends on its order: the human's body and
 * label, the keep-clear areas, then the bots from near to far. Results are reset on each call;
 * only lastSpot_ carries a choice over to the next frame.
 */
#include "game/presentation/LabelLayout.h"

#include <algorithm>

namespace arena {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

}  // namespace

Rect LabelLayout::BodyRect(const Request& r) {
    return Rect{r.centre.x - r.radius, r.centre.y - r.radius, 2.0f * r.radius, 2.0f * r.radius};
}

Rect LabelLayout::SpotRect(const Request& r, int spot, float gap) {
    const glm::vec2 s = r.size;
    // Starts over the crown or the body's circle, whichever is higher. With this at 500, a block
    // 40 high and a gap of 8, the three upper spots start at 500, 548 and 596.
    const float above = std::max(r.top, r.centre.y + r.radius) + gap;
    switch (spot) {
        case kHigher:
            return Rect{r.centre.x - 0.5f * s.x, above + s.y + gap, s.x, s.y};
        case kHighest:
            return Rect{r.centre.x - 0.5f * s.x, above + 2.0f * (s.y + gap), s.x, s.y};
        case kBelow:
            return Rect{r.centre.x - 0.5f * s.x, r.centre.y - r.radius - gap - s.y, s.x, s.y};
        case kLeft:
            return Rect{r.centre.x - r.radius - gap - s.x, r.centre.y - 0.5f * s.y, s.x, s.y};
        case kRight:
            return Rect{r.centre.x + r.radius + gap, r.centre.y - 0.5f * s.y, s.x, s.y};
        case kAbove:
        default:
            return Rect{r.centre.x - 0.5f * s.x, above, s.x, s.y};
    }
}

bool LabelLayout::Free(const Rect& rect, const Rect& screen, int takenCount) const {
    // Only the centre must be on screen, so a block may stick out by up to half its size.
    if (!screen.Contains(rect.Center())) {
        return false;
    }
    for (int k = 0; k < takenCount; ++k) {
        if (Overlap(rect, taken_[static_cast<size_t>(k)])) {
            return false;
        }
    }
    return true;
}

void LabelLayout::Place(const Request* requests, int count, const Rect& screen, float gap, const Rect* keepClear,
                        int keepCount) {
    count = std::clamp(count, 0, kMaxLabels);
    for (Placement& p : placed_) {
        p = Placement{};
    }
    // The human first, then the bots nearest the camera: a far label gives way to a near one.
    int ordered = 0;
    // An insertion sort by depth that leaves out label 0. Depths 9, 4 and 6 for ids 1, 2 and 3
    // give the order 2, 3, 1; equal depths stay in id order.
    for (int i = 1; i < count; ++i) {
        int at = ordered++;
        while (at > 0 && requests[order_[static_cast<size_t>(at - 1)]].depth > requests[i].depth) {
            order_[static_cast<size_t>(at)] = order_[static_cast<size_t>(at - 1)];
            at--;
        }
        order_[static_cast<size_t>(at)] = i;
    }
    int taken = 0;
    if (count > 0 && requests[0].shown) {
        // The human's body stays in view, and its own label straight over it.
        taken_[static_cast<size_t>(taken++)] = BodyRect(requests[0]);
        const Rect own = SpotRect(requests[0], kAbove, gap);
        placed_[0] = Placement{true, own};
        taken_[static_cast<size_t>(taken++)] = own;
    }
    keepCount = keepClear != nullptr ? std::clamp(keepCount, 0, kMaxKeepClear) : 0;
    // Added after the human's label, which is placed without a Free test, so these areas bind only
    // the bots.
    for (int k = 0; k < keepCount; ++k) {
        taken_[static_cast<size_t>(taken++)] = keepClear[k];
    }
    for (int k = 0; k < ordered; ++k) {
        const int i = order_[static_cast<size_t>(k)];
        const Request& r = requests[i];
        if (!r.shown) {
            continue;
        }
        // Over the body when there is room; else where it stood last frame, so it does not hop
        // between the other places; else the first free one.
        int& last = lastSpot_[static_cast<size_t>(i)];
        // If last is kLeft (4), the spots are tried as 0, 4, 1, 2, 3, 4, 5. When none is free, the
        // label stays hidden and last is kept for the next frame.
        for (int attempt = -1; attempt < kSpots; ++attempt) {
            const int spot = attempt < 0 ? kAbove : attempt == 0 ? last : attempt;
            const Rect rect = SpotRect(r, spot, gap);
            if (Free(rect, screen, taken)) {
                placed_[static_cast<size_t>(i)] = Placement{true, rect};
                taken_[static_cast<size_t>(taken++)] = rect;
                last = spot;
                break;
            }
        }
    }
}

}  // namespace arena
