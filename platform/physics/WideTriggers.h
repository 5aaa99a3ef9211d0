#pragma once

#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/physics/TriggerGrid.h"

namespace arena {

class Collider;
class TriggerTracker;

// The overlaps of wide trigger balls riding on bodies (a bot's pickup sensor reaches over the
// grid's balls two to three tiles each way) kept from step to step. Asking the grid again each step
// would test every ball under the sensor; here the sensor remembers the balls around it (those in
// its bounds grown by kSkin on the ground plane, at any height, when it last read the grid: its
// box).
//
// Each ball it remembers carries how far along its path the sensor may go before the ball can
// cross its rim: when a ball is tested, its distance from the rim is added to the path gone so
// far. The sensor never stands farther from where it tested a ball than the path it went since,
// so an untested ball keeps what it was; only the balls that fall due and the balls placed again
// (a restored tile's) are tested. Once its bounds leave the box it anchors again where it is: the
// balls out of its grown bounds are dropped and only the strips its grown bounds newly cover are
// read from the grid. Balls taken away leave its overlaps; refiltered layers, a gap of a step
// or a new radius, layer or mask test everything again and read the whole of its grown bounds.
//
// The test of a ball is the grid query's own, so the overlaps, and the entries the tracker is
// told of, are the same as asking every step. The tracker puts a step's entries in order, so none
// are sorted here.
class WideTriggers {
public:
    static constexpr float kWide = 4.0f;  // smaller balls ask the grid each step

    WideTriggers();

    // This step's overlaps of the ball mover (radius own, centre origin, bounds [low, high])
    // with the grid's balls; a new overlap is told to the tracker as an entry. False when no
    // more sensors can be kept: the caller asks the grid itself.
    bool Meet(Collider* mover, const btVector3& origin, float own, const btVector3& low,
              const btVector3& high, int layer, uint32_t mask, long step, TriggerGrid& grid,
              TriggerTracker& tracker);
    // The collider left the simulation: its overlaps end, and a return is a new entry. gridSlot
    // is the slot it had among the grid's balls, or -1 when it was not one of them.
    void Forget(uint32_t colliderId, int gridSlot);

private:
    static constexpr float kSkin = 5.0f;  // a bot goes less than a unit a step across the floor
    static constexpr float kSlack = 1.0e-3f;  // well above the rounding of a distance test
    static constexpr size_t kMostSensors = 32;

    // What a sensor knows of a grid slot.
    enum : uint8_t { kNear = 1, kIn = 2 };
    struct NearBall {
        int slot = 0;
        uint32_t id = 0;
        // The sensor's path (Sensor::path) at which the ball may cross its rim: it is tested then.
        double due = 0.0;
    };
    struct Box {
        float x0 = 0.0f, x1 = -1.0f, z0 = 0.0f, z1 = -1.0f;
    };
    struct Sensor {
        uint32_t id = 0;  // 0: free
        long step = -2;   // when it last met the grid
        uint32_t changes = 0;
        float own = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        btVector3 last{0.0f, 0.0f, 0.0f};    // where it met the grid last
        // How far it went, step by step, since it switched on; in double, so that a sensor on for
        // a whole match still adds up its steps far finer than kSlack.
        double path = 0.0;
        Box box;                     // its bounds when it last anchored, grown by kSkin
        std::vector<NearBall> near;  // every ball in box (and a few that left it)
        std::vector<uint8_t> flags;  // by grid slot
        std::vector<int> nearAt;     // by grid slot: its place in near, while kNear
    };
    struct Query {
        Collider* mover;
        btVector3 origin;
        float own;
        btVector3 low;
        btVector3 high;
        int layer;
        uint32_t mask;
    };

    Sensor* SensorFor(uint32_t id, long step);
    void Clear(Sensor& s);
    void Fit(Sensor& s, const TriggerGrid& grid);
    void TakeRemovals(Sensor& s, const TriggerGrid& grid);
    void Follow(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker);
    void Anchor(Sensor& s, const Query& q, bool whole, TriggerGrid& grid, TriggerTracker& tracker);
    void ReadNewStrips(Sensor& s, const Query& q, const Box& old, bool whole, TriggerGrid& grid);
    void ReadStrip(Sensor& s, const Query& q, const Box& strip, TriggerGrid& grid);
    // Tests every ball that fell due, and sets when each of them falls due again.
    void TestDue(Sensor& s, const Query& q, const TriggerGrid& grid, TriggerTracker& tracker);
    void AddNear(Sensor& s, int slot, const TriggerGrid& grid);
    static void DropNear(Sensor& s, int slot);
    static void TestNow(Sensor& s, int slot);  // its last test no longer holds
    static Box GrownBounds(const Query& q);
    static bool Meets(const TriggerGrid& grid, int slot, const Query& q);
    static bool Meets(const TriggerGrid::Volume& v, const Query& q);
    static bool InBox(const TriggerGrid& grid, int slot, const Box& box);
    static bool InBounds(const TriggerGrid::Volume& v, const Query& q);  // the sensor's bounds
    static bool PlacedAgain(const TriggerGrid& grid, uint32_t id);
    // Taken away and placed again this step while overlapping: its return is no entry.
    bool Carried(uint32_t id) const;

    std::vector<Sensor> sensors_;
    std::vector<uint32_t> carried_;  // taken away and placed again this step while overlapping
};

}  // namespace arena
