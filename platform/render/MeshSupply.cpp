/*
 * Hands out the living mesh through a weak pointer, or makes a new one. Only Get counts against
 * the pace.
 */
#include "platform/render/MeshSupply.h"

#include <utility>

namespace arena {

MeshSupply::MeshSupply(Maker make, std::shared_ptr<MeshPace> pace)
    : make_(std::move(make)), pace_(pace != nullptr ? std::move(pace) : std::make_shared<MeshPace>()) {}

MeshPtr MeshSupply::Get(long frame) {
    if (MeshPtr alive = made_.lock()) {
        return alive;
    }
    // The first request of a new frame resets the count for all supplies sharing this pace.
    if (pace_->frame != frame) {
        pace_->frame = frame;
        pace_->made = 0;
    }
    if (pace_->made >= pace_->perFrame) {
        return nullptr;
    }
    pace_->made++;
    return Make();
}

MeshPtr MeshSupply::Make() {
    if (MeshPtr alive = made_.lock()) {
        return alive;
    }
    MeshPtr mesh = make_ ? make_() : nullptr;
    made_ = mesh;
    return mesh;
}

}  // namespace arena
