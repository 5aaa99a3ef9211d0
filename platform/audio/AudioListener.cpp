/*
 * Tracks the enabled listeners and the global volume in the current runtime's state, and turns
 * them into the ear that AudioMix::Compute takes. Enabling and disabling edit an ordered list of
 * non-owning pointers, whose last entry is the one that hears.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

struct ListenerState {
    std::vector<AudioListener*> enabled;  // in order of enabling; the last one hears
    float volume = 1.0f;
};

ListenerState& State() { return Runtime::CurrentState().Get<ListenerState>(); }

}  // namespace

void AudioListener::OnEnable() {
    auto& enabled = State().enabled;
    // Removing first keeps each listener in the list once, and moves one that is enabled again to
    // the end.
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
    enabled.push_back(this);
}

void AudioListener::OnDisable() {
    auto& enabled = State().enabled;
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

AudioListener* AudioListener::Active() {
    const auto& enabled = State().enabled;
    // When the last listener is disabled, the one enabled before it takes over again.
    return enabled.empty() ? nullptr : enabled.back();
}

AudioMix::Ear AudioListener::CurrentEar() {
    AudioMix::Ear ear;
    // The volume applies even without a listener, while the placement then stays at the default
    // origin.
    ear.volume = State().volume;
    if (const AudioListener* listener = Active();
        listener != nullptr && listener->Owner() != nullptr) {
        ear.position = listener->Owner()->Position();
        ear.rotation = listener->Owner()->Rotation();
    }
    return ear;
}

void AudioListener::SetVolume(float volume) {
    State().volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioListener::Volume() {
    return State().volume;
}

}  // namespace arena
