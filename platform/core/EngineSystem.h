#pragma once

namespace arena {

class GameObject;

// A facility that the frame loop drives at fixed points of every frame
// (input, physics, rendering, audio). The runtime owns its systems.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before any tick: read input.
    virtual void OnFrameBegin() {}
    // After the physics ticks of one fixed step: advance the simulation, report triggers.
    virtual void OnPhysicsStep(float step) { (void)step; }
    // After the late ticks: draw and play.
    virtual void OnFrameEnd() {}
    // An object is about to be destroyed (with its children already handled).
    virtual void OnObjectDestroyed(GameObject* object) { (void)object; }
    // The pools this system keeps may shrink; returns the bytes released.
    virtual long Trim() { return 0; }
};

}  // namespace arena
