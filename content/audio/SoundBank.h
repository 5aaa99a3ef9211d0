#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "content/audio/SoundEffects.h"

namespace arena {

class AudioClip;

// Every sound of the game, made in code. Constructing the bank only creates
// the clips, with their lengths known, and starts one worker thread that
// makes their samples: the effects first (a few milliseconds), then the music
// tracks one by one. A clip whose samples are not made yet waits for them when
// first played. The bank owns the worker and shares its clips.
class SoundBank {
public:
    SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    // Lets the worker finish the sound it is on, then gives the rest silence and joins it.
    ~SoundBank();

    // The bank of the running game, made on first use and kept until the program ends.
    static SoundBank& Shared();

    // Interface sounds by id: 0 select, 1 close (nullptr for any other id).
    std::shared_ptr<const AudioClip> Ui(int id) const;
    // An effect's clip.
    const std::shared_ptr<const AudioClip>& Effect(SoundEffects::Id id) const;
    // The match tracks in the order of MusicTracks::All.
    const std::vector<std::shared_ptr<const AudioClip>>& Music() const { return music_; }

    // True once every sound is made.
    bool Ready() const { return made_.load() == SoundEffects::kCount + static_cast<int>(music_.size()); }

private:
    using Promises = std::vector<std::promise<std::vector<std::int16_t>>>;
    void Make(Promises effects, Promises tracks);

    std::vector<std::shared_ptr<const AudioClip>> effects_;
    std::vector<std::shared_ptr<const AudioClip>> music_;
    std::atomic<bool> stop_{false};
    std::atomic<int> made_{0};
    std::thread worker_;
};

}  // namespace arena
