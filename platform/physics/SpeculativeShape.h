#pragma once

#include <utility>

#include <LinearMath/btScalar.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace arena {

// How far a shape's bounds reach beyond the shape itself; see SpeculativeShape.
class BoundsReach {
public:
    virtual ~BoundsReach() = default;
    void SetBoundsReach(btScalar reach) { reach_ = reach; }

protected:
    btScalar reach_ = 0.0f;
};

// A Bullet convex shape that keeps contacts from further away than Bullet's
// default (a few hundredths of a unit). Bodies are pressed down at up to about
// 3.5 units per step; with this distance the pair gets a speculative contact
// before the step that would carry the body through a tile, and the solver stops
// it on the surface. A pair takes the smaller distance of its two shapes, so a
// solid shape against a trigger keeps the trigger's tight default.
//
// Inside a body's compound shape a child is only tested when its bounds touch
// the other shape's, so there its bounds reach out by the contact distance too
// (SetBoundsReach); a shape used on its own keeps tight bounds.
template <class Base>
class SpeculativeShape : public Base, public BoundsReach {
public:
    template <class... Args>
    explicit SpeculativeShape(btScalar distance, Args&&... args)
        : Base(std::forward<Args>(args)...), distance_(distance) {}

    btScalar getContactBreakingThreshold(btScalar) const override { return distance_; }

    void getAabb(const btTransform& frame, btVector3& aabbMin, btVector3& aabbMax) const override {
        Base::getAabb(frame, aabbMin, aabbMax);
        const btVector3 reach(reach_, reach_, reach_);
        aabbMin -= reach;
        aabbMax += reach;
    }

private:
    btScalar distance_;
};

}  // namespace arena
