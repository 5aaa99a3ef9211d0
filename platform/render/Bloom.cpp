/*
 * Keeps each Bloom in a shared live list from construction to destruction, so Active can search
 * that list without walking the scene.
 */
#include "platform/render/Bloom.h"

#include "platform/render/LiveList.h"

namespace arena {

Bloom::Bloom() { slot_ = LiveList<Bloom>::Add(this); }

Bloom::~Bloom() {
    LiveList<Bloom>::Remove(this, slot_, [](Bloom* c) -> size_t& { return c->slot_; });
}

Bloom* Bloom::Active() {
    for (Bloom* bloom : LiveList<Bloom>::All()) {
        if (bloom->Owner() != nullptr && bloom->IsActiveAndEnabled()) {
            return bloom;
        }
    }
    return nullptr;
}

}  // namespace arena
