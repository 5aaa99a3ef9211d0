#include "platform/particles/ParticleWorld.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

namespace {

// The live particle systems of this run and whether anything draws them.
struct ParticleState {
    std::vector<ParticleSystem*> list;
    bool drawn = true;
    // Room for the arena's effects, so enabling one in play does not grow the list.
    ParticleState() { list.reserve(256); }
};

ParticleState& State() { return Runtime::CurrentState().Get<ParticleState>(); }

}  // namespace

std::vector<ParticleSystem*>& ParticleWorld::List() { return State().list; }

const std::vector<ParticleSystem*>& ParticleWorld::Systems() {
    return List();
}

bool ParticleWorld::Drawn() { return State().drawn; }

const bool& ParticleWorld::DrawnFlag() { return State().drawn; }

void ParticleWorld::SetDrawn(bool drawn) { State().drawn = drawn; }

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
