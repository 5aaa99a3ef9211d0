#pragma once

#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"

namespace arena {

// The ears of the scene: sounds are heard from this component's object (the
// camera), facing the object's -z with +y up. When several are enabled, the
// one enabled last hears. The global listener volume scales every source
// except those that ignore it (the music).
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The listener that hears now, or nullptr (then sounds are heard from the origin).
    static AudioListener* Active();
    // Where sounds are heard from now: the active listener's placement and the global volume.
    static AudioMix::Ear CurrentEar();

    // The global listener volume, clamped to [0, 1]; a new AudioSystem starts at 1.
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace arena
