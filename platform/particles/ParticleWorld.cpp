#include "platform/particles/ParticleWorld.h"

#include <algorithm>

#include "platform/particles/ParticleSystem.h"

namespace arena {

std::vector<ParticleSystem*>& ParticleWorld::List() {
    static std::vector<ParticleSystem*> list = [] {
        std::vector<ParticleSystem*> reserved;
        reserved.reserve(
            256);  // the arena's effects, so enabling one in play does not grow the list
        return reserved;
    }();
    return list;
}

const std::vector<ParticleSystem*>& ParticleWorld::Systems() {
    return List();
}

namespace {

bool& DrawnFlag() {
    static bool drawn = true;
    return drawn;
}

}  // namespace

bool ParticleWorld::Drawn() {
    return DrawnFlag();
}

void ParticleWorld::SetDrawn(bool drawn) {
    DrawnFlag() = drawn;
}

int ParticleWorld::ParticleCount() {
    int total = 0;
    for (const ParticleSystem* system : List()) {
        total += system->ParticleCount();
    }
    return total;
}

void ParticleWorld::Add(ParticleSystem* system) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), system) == list.end()) {
        list.push_back(system);
    }
}

void ParticleWorld::Remove(ParticleSystem* system) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

}  // namespace arena
