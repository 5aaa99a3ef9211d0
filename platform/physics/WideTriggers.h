#pragma once

#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace arena {

class Collider;
class TriggerGrid;
class TriggerTracker;

// The overlaps of wide trigger balls riding on bodies (a bot's landing sensor reaches over
// some two hundred of the grid's balls) kept from step to step. Asking the grid again each step
// would test every ball under the sensor; here the sensor remembers what it overlaps and, while
// it stays within kSkin of where it last asked, tests again only the balls whose distance lay
// within kSkin of its rim, and the balls that were placed again (a sinking tile's). Everything
// else cannot have crossed the rim. Balls taken away leave its overlaps; refiltered layers, a gap
// of a step or a new radius, layer or mask ask the grid afresh.
//
// The test of a ball is the grid query's own, so the overlaps, and the entries the tracker is
// told of, are the same as asking every step.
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
    // The collider left the simulation: its overlaps end, and a return is a new entry.
    void Forget(uint32_t colliderId);

private:
    static constexpr float kSkin = 5.0f;  // a sensor goes about a unit a step
    static constexpr float kSlack = 1.0e-3f;  // well above the rounding of a distance test
    static constexpr size_t kMostSensors = 32;

    struct Inside {
        uint32_t id = 0;
        Collider* other = nullptr;
    };
    struct Near {
        int slot = 0;
        bool in = false;
    };
    struct Sensor {
        uint32_t id = 0;  // 0: free
        long step = -2;   // when it last met the grid
        uint32_t changes = 0;
        bool stale = false;  // an overlap was forgotten: ask afresh
        float own = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        btVector3 anchor{0.0f, 0.0f, 0.0f};  // where it last asked the grid
        uint32_t serial = 0;                 // of that asking
        std::vector<Near> rim;
        std::vector<uint32_t> onRim;  // by grid slot: the serial that put it on the rim
        std::vector<Inside> inside;   // by id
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
    void Ask(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker);
    void Follow(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker);
    static bool PlacedAgain(const TriggerGrid& grid, uint32_t id);
    static bool Overlaps(const TriggerGrid& grid, int slot, const Query& q);
    bool NearRim(const TriggerGrid& grid, int slot, const Sensor& s) const;
    static void Set(Sensor& s, Collider* other, bool in, const Query& q, TriggerTracker& tracker);
    static void Enter(Collider* mover, Collider* other, TriggerTracker& tracker);

    std::vector<Sensor> sensors_;
    std::vector<Inside> fresh_;
};

}  // namespace arena
