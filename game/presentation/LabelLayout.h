#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace arena {

// Where the name-and-score labels over the bodies go on screen this frame.
// Label 0 is the human player's: it always sits straight over its body. The
// others go over their bodies too where there is room, else higher, below
// the body or beside it, and are hidden when no place is free: a label never
// overlaps another one or covers the human player's body, and the bots' labels
// keep clear of the parts of the screen they are told to. All in screen
// pixels, y up. Fixed storage: placing costs no allocation.
class LabelLayout {
public:
    static constexpr int kMaxLabels = 8;

    struct Request {
        bool shown = false;       // the body is in play and in front of the camera
        glm::vec2 centre{0.0f};   // the body's centre on screen
        float radius = 0.0f;      // the body's radius on screen
        float top = 0.0f;         // the highest point of the body and what it wears (the crown)
        float depth = 0.0f;       // distance from the camera: nearer bodies are placed first
        glm::vec2 size{0.0f};     // the label block (name, and the score above it)
    };
    struct Placement {
        bool shown = false;
        Rect rect;                // where the label block goes
    };

    // At most this many parts of the screen the bots' labels keep clear of (the clock, the
    // leaderboard rows, the fall overlay's lines).
    static constexpr int kMaxKeepClear = 16;

    // Places requests[0..count) inside screen, the bots' labels clear of keepClear[0..keepCount);
    // gap is the room kept between things.
    void Place(const Request* requests, int count, const Rect& screen, float gap, const Rect* keepClear = nullptr,
               int keepCount = 0);
    const Placement& At(int i) const { return placed_[static_cast<size_t>(i)]; }

    // The rectangle a body covers on screen (its circle's box).
    static Rect BodyRect(const Request& r);

private:
    enum Spot { kAbove, kHigher, kHighest, kBelow, kLeft, kRight, kSpots };

    static Rect SpotRect(const Request& r, int spot, float gap);
    bool Free(const Rect& rect, const Rect& screen, int placedCount) const;

    std::array<Placement, kMaxLabels> placed_{};
    std::array<int, kMaxLabels> lastSpot_{};   // kept from frame to frame, so labels do not hop
    std::array<Rect, kMaxLabels + 1 + kMaxKeepClear> taken_{};  // what later labels must stay clear of
    std::array<int, kMaxLabels> order_{};
};

}  // namespace arena
