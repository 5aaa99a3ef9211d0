#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>

#include "platform/physics/SweptEntry.h"

namespace arena {

class Collider;
class TriggerGrid;

// Sweeping triggers: wide trigger balls whose entries with the grid's balls are worked out only
// when the game asks for them, instead of tracked step by step. A bot's landing sensor reaches
// some two hundred tiles for the half second it is on, and all the game wants at the end is the
// tile nearest the bot among those it entered.
//
// While a sweep is on, each step adds where the trigger stood (its path), and every grid ball
// placement that ends (a ball taken away or placed again) is written down with the steps it
// stood. When asked, every placement in reach of the path is tested against each step of it, with
// the same tests and arithmetic the step would have used: its entry is the first step it overlaps
// and did not overlap the step before (or the first step of the path). That gives the same
// entries, in the same order, as tracking them: grid balls never move while placed.
class TriggerSweeps {
public:
    explicit TriggerSweeps(TriggerGrid& grid);

    // Where the sweeping trigger stands at this step (radius own, centre origin, bounds
    // [low, high]). False when no more sweeps can be kept: the caller meets the grid as for any
    // trigger, and its entries are reported as usual.
    bool Record(uint32_t sensorId, const btVector3& origin, float own, const btVector3& low,
                const btVector3& high, int layer, uint32_t mask, long step);
    // The grid ball at slot was placed (again), its object standing at where; it is first met
    // at step firstStep.
    void Placed(int slot, long firstStep, const glm::vec3& where);
    // The grid ball at slot is about to be taken away or placed again: lastStep is the last step
    // it stood there, and that step's entries after until never reached it.
    void Ending(int slot, long lastStep, const EntryOrder& until);
    // The trigger left the world: its path ends, and its last step's entries after until were
    // never reported.
    void Left(uint32_t sensorId, const EntryOrder& until);
    // The trigger's entries since Restart (or since it was first on), each ball once per
    // placement, in no particular order.
    void Entries(uint32_t sensorId, std::vector<SweptEntry>* out);
    // Of those entries, the one whose ball's object stood nearest point; of two as near, the one
    // reported first. False when there are none.
    bool Nearest(uint32_t sensorId, const glm::vec3& point, SweptEntry* nearest);
    // Forgets the trigger's entries; while it stays on, a ball it overlaps now is no new entry.
    void Restart(uint32_t sensorId);
    // The trigger is gone for good.
    void Drop(uint32_t sensorId);

private:
    static constexpr size_t kMostSweeps = 16;
    static constexpr size_t kPathRoom = 256;   // steps: a landing sensor is on for some thirty
    static constexpr size_t kEntryRoom = 1024;

    // Where the trigger stood at a step, in the arithmetic of a grid query.
    struct Step {
        long step = 0;
        btVector3 origin{0.0f, 0.0f, 0.0f};
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
        float own = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        EntryOrder until = EntryOrder::Last();  // the step's entries after this never came
    };
    // A ball as it stood from step since to step last.
    struct Stand {
        Collider* ball = nullptr;
        uint32_t id = 0;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        int layer = 0;
        uint32_t mask = 0;
        long since = 0;
        long last = 0;
        EntryOrder until = EntryOrder::Last();
        glm::vec3 position{0.0f};  // its object's, as an entry would have reported it
    };
    struct Sweep {
        uint32_t id = 0;  // 0: free
        bool open = false;  // the trigger is on and its path goes on
        std::vector<Step> path;
        bool hasBefore = false;  // the step before the path, where a restart left it
        Step before;
        std::vector<SweptEntry> done;  // from paths that ended
    };

    // A run of steps, tested as one first: a ball round all of its trigger balls.
    static constexpr size_t kStretch = 4;
    struct Stretch {
        btVector3 middle{0.0f, 0.0f, 0.0f};  // the mean of its centres
        btScalar reach = 0.0f;  // the farthest a trigger ball of it reaches from there
        size_t end = 0;         // the index after its last step
    };

    Sweep* Find(uint32_t id);
    void Stretches(const Sweep& s);
    static bool Beyond(const Stretch& stretch, const Stand& stand);
    void Finish(Sweep& s, std::vector<SweptEntry>* out);
    void BeginTests(const Sweep& s);
    template <class Visit>
    void ForPresent(const Sweep& s, Visit&& visit);
    Stand PresentStand(int slot) const;  // the grid ball at slot, as it stands
    void TestEnded(const Sweep& s, std::vector<SweptEntry>* out) const;
    void Tested(const Sweep& s, const Stand& stand, bool present, std::vector<SweptEntry>* out) const;
    bool InBefore(const Sweep& s, size_t i, const Stand& stand) const;
    const Stand* StandAt(uint32_t id, long step) const;
    void Recount();
    static bool Overlaps(const Step& at, const Stand& stand);

    TriggerGrid& grid_;
    std::vector<Sweep> sweeps_;
    struct Placing {
        long since = 0;  // the step it was first met at
        glm::vec3 where{0.0f};  // its object's position
    };
    std::vector<Placing> placed_;  // by grid slot
    std::vector<Stand> ended_;   // placements that ended while a sweep was on
    std::vector<uint32_t> seen_;  // by grid slot: the last Finish that tested it
    std::vector<Stretch> stretches_;  // of the path being tested
    std::vector<SweptEntry> nearby_;
    struct Candidate {
        float distance = 0.0f;  // of its object from the point asked about
        int slot = 0;
    };
    std::vector<Candidate> candidates_;
    uint32_t stamp_ = 0;
    size_t on_ = 0;  // sweeps with a path, on or left
};

}  // namespace arena
