#pragma once

#include <vector>

namespace arena {

class ParticleSystem;

// The list of particle systems a renderer draws: every system that is enabled
// on an active object, in the order they became so. Systems add and remove
// themselves (enable, disable, destroy); the list owns none of them and its
// pointers are valid until the system's next disable.
class ParticleWorld {
public:
    static const std::vector<ParticleSystem*>& Systems();
    // Live particles over all listed systems.
    static int ParticleCount();
    // Whether anything draws the systems (true at first). While nothing does, systems put off
    // their simulation until they are asked about or told to do something (see ParticleSystem).
    static bool Drawn();
    static void SetDrawn(bool drawn);

private:
    friend class ParticleSystem;
    static std::vector<ParticleSystem*>& List();
    // The run's drawn flag itself, for a system to read each tick without a look-up (valid
    // while the system is enabled: the flag lives as long as the run).
    static const bool& DrawnFlag();
    static void Add(ParticleSystem* system);
    static void Remove(ParticleSystem* system);
};

}  // namespace arena
