#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

class Block;
class ItemPickup;
class PlayerMove;
class ScriptedTouches;

// Plays the human player for headless runs the way a person would: about three
// times a second it looks at the floor ahead of the body, as far as the screen
// shows (holes, the border, gems, magnets, the other players' lanes), weighs
// each of the four directions, with one more turn later on when a person could
// make it, keeps to the open middle, and steers only by swiping on the touch
// screen (press, a short drag, release), which ControlManager turns into input
// like any other finger. It does not count tiles: staying on the floor is what
// scores. After a fall it picks the way on from the respawn point and holds its
// swipe until the body is back. It reads the game's state and never sets it.
class Autopilot : public Component {
public:
    ScriptedTouches* touches = nullptr;  // where its fingers go; owned by the InputSystem
    float lookInterval = 0.3f;           // seconds between two looks at the floor, as a person takes them
    // Seconds from seeing a reason to turn to the finger going down: an ordinary person's
    // reaction. With it, the look interval and the short horizon the autopilot stays human:
    // looking 30 times a second 1.4 s ahead and counting tiles, it won 10 of 10 matches by
    // more than twice the best bot's score.
    float perceptionDelay = 0.35f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Swipes made since the autopilot started.
    long Swipes() const { return swipes_; }

    enum Heading : int32_t { kPlusX = 0, kMinusX = 1, kPlusZ = 2, kMinusZ = 3, kNone = 4 };

private:
    // The body and floor as one plan sees them while it is played forward.
    struct Probe {
        glm::vec2 position{0.0f};  // x, z
        bool airborne = false;
        float jumpClock = 0.0f;   // seconds since the current jump started (while airborne)
        float jumpBase = 0.0f;    // height the jump started from
        float sinceJump = 0.0f;   // seconds counted towards the next automatic jump
        int32_t lastCell = -1;
        float value = 0.0f;
        bool fell = false;
    };

    bool BindScene();
    void MapFloor();
    void MapPickups();
    void Watch();
    void Decide();
    void MarkContested();
    void ClearMarks();
    float PlanValue(Heading first, bool& straightBest) const;
    Probe Root() const;
    void Advance(Probe& probe, Heading heading, float seconds, float startTime, bool turned) const;
    bool Step(Probe& probe, Heading heading, float t) const;
    void Finish(Probe& probe, Heading heading) const;
    void PrepareComeback();
    // A swipe one reaction time from now: press, a short drag, release.
    void Swipe(Heading heading);
    void MoveFinger(double now);
    // The finger goes down and drags towards heading; it stays down until released.
    void Press(Heading heading);

    int32_t CellAt(glm::vec2 position) const;
    bool Solid(int32_t cell, float inSeconds) const;
    float JumpHeight(float seconds) const;
    float StandHeight() const;
    float BodySpeed() const;
    Heading CurrentHeading();
    static Heading VelocityHeading(const PlayerMove* body);
    static glm::vec2 Direction(Heading heading);
    static bool Reverse(Heading a, Heading b);

    PlayerMove* body_ = nullptr;
    std::vector<PlayerMove*> others_;

    // The floor grid of the layout: one tile (or none) per cell.
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    float spacing_ = 2.0f;
    glm::vec2 origin_{0.0f};
    glm::vec2 centre_{0.0f};  // of the floor's tiles, and the farthest tile from it
    float radius_ = 1.0f;
    float tileTop_ = 2.0f;
    std::vector<Block*> cells_;
    // Pickups of the layout in play, each with its cell, and the cells' worth for this decision.
    struct Pickup {
        ItemPickup* item = nullptr;
        int32_t cell = -1;
        float worth = 0.0f;
    };
    std::vector<Pickup> pickups_;
    int32_t pickupVariant_ = -1;
    std::vector<float> cellBonus_;     // pickups lying on the cell
    std::vector<float> cellContest_;   // another body is about to run over it
    std::vector<int32_t> marked_;      // cells whose bonus or contest is set
    mutable std::vector<uint32_t> visited_;  // per cell: the plan that last scored it
    mutable uint32_t planStamp_ = 0;

    // The height of a jump over time, at the physics step (from the body's own rules).
    std::vector<float> jumpCurve_;
    float curveStep_ = 0.02f;

    // What was seen of the body.
    bool wasJumping_ = false;
    bool wasFalling_ = false;
    double fallStart_ = 0.0;
    bool comebackPlanned_ = false;
    bool comeback_ = false;           // the plans start at the respawn point, not at the body
    glm::vec3 comebackFrom_{0.0f};
    float sinceJump_ = 0.0f;
    float jumpClock_ = 0.0f;
    float jumpBase_ = 0.0f;
    Heading lastHeading_ = kNone;
    Heading current_ = kNone;       // the heading the plans of this decision start from
    Heading pendingSwipe_ = kNone;  // swiped, not yet taken by the body
    int32_t ticksSinceSwipe_ = 0;
    Heading queuedSwipe_ = kNone;   // seen the reason, the finger not yet down
    double pressAt_ = 0.0;
    double holdUntil_ = -1.0;       // a finger held through a return lifts then
    long frameSeen_ = -1;           // the frame of the last tick seen, its start and the length before it
    double frameStart_ = 0.0;
    double frameSeconds_ = 1.0 / 60.0;
    double nextLook_ = 0.0;

    long swipes_ = 0;
};

}  // namespace arena
