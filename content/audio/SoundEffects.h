#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace arena {

class AudioClip;

// The game's sound effects, synthesised in code (mono, 44.1 kHz). Each is
// short, has its own shape and pitch direction, and is normalised to the same
// loudness (the RMS of its loudest 50 ms) with its peak well below clipping.
// Lengths are fixed, so a clip can exist before its samples are made.
class SoundEffects {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kTargetRms = 0.2f;  // loudest-window RMS of every effect

    enum class Id {
        SelectClick,      // interface sound 0: a bright rising pop (open, choose, confirm)
        CloseClick,       // interface sound 1: a softer falling pop (close, decline)
        GemChime,         // a gem picked up: two glassy bell notes a fifth apart
        MagnetSweep,      // a magnet picked up: a wobbling upward sweep that ends in a sparkle
        FallBoom,         // a player falls through the floor: a low thump with a crash of noise
        PowerUpArpeggio,  // the human player grows: a quick rising arpeggio over a whoosh
        TileSinkBloop,    // a touched tile starts to sink: a soft falling bloop with a muffled thud
    };
    static constexpr int kCount = 7;

    static const char* Name(Id id);
    // The effect's length in frames, known without making it.
    static std::size_t Frames(Id id);
    // Makes the effect: Frames(id) mono float samples, faded at both ends and normalised.
    static std::vector<float> Synthesise(Id id);
    // Makes the effect as a clip.
    static std::shared_ptr<const AudioClip> Make(Id id);
};

}  // namespace arena
