#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "content/audio/SoundEffects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"

namespace arena {


// Every sound of the game, made in code. Constructing the bank only creates
// the clips, with their lengths known; the effects' samples are made by
// whoever needs them first. The music tracks are streamed clips, made as they
// play; what a track needs before it can play is its level, measured by
// playing it through once (about half a second). MakeInBackground starts one
// worker thread that makes the effects (some milliseconds) and then measures
// the tracks, so the game finds them ready; a run that can never sound a
// track (a silent headless one) asks for the effects alone, which spares the
// worker seconds of CPU that would otherwise share the core with the match.
// A sound asked for before the worker reaches it is made there and then, on
// the asking thread.
// The bank owns the worker; the clips are shared and outlive the bank.
class SoundBank {
public:
    // What a worker makes: every sound, or the effects without the tracks' levels.
    enum class Sounds { All, EffectsOnly };

    SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    // Lets the worker finish the sound it is on and joins it; the rest are made on first use.
    ~SoundBank();

    // The bank of the running game, made on first use and kept until the program ends.
    static SoundBank& Shared();

    // Starts making the sounds on a worker thread (once; a later call that asks for no more
    // does nothing, one that adds the music starts a worker for it after the first). The game
    // calls it at start-up; tests leave it, so no thread works behind their backs.
    void MakeInBackground(Sounds sounds = Sounds::All);

    // Interface sounds by id: 0 select, 1 close (nullptr for any other id).
    std::shared_ptr<const AudioClip> Ui(int id) const;
    // An effect's clip.
    const std::shared_ptr<const AudioClip>& Effect(SoundEffects::Id id) const;
    // The match tracks in the order of MusicTracks::All (streamed clips).
    const std::vector<std::shared_ptr<const AudioClip>>& Music() const { return music_; }

    // In a build without threads MakeInBackground hands every sound to this maker instead (the
    // browser's: a web worker), which delivers what it makes of each through Deliver. Sounds are
    // numbered effects first (SoundEffects ids), then the tracks in MusicTracks::All order. A
    // sound needed before it arrives is made there and then.
    static void SetMaker(std::function<void(std::size_t sounds)> maker);
    // Where a track's music is made as it plays, when not here: the maker gives the track's
    // stream made elsewhere (the browser's sound worker), or null to have it made here.
    static void SetStreamMaker(std::function<std::unique_ptr<AudioStream>(std::size_t track)> maker);
    // What a sound needs made, made now on this thread: an effect's samples, or for a track its
    // gain (MusicComposer::Gain) carried as the two halves of a float, so that both travel
    // alike; empty for a number beyond the last.
    static AudioClip::Pcm Make(std::size_t sound);
    // What Make gave for a sound, made elsewhere; ignored once the sound is made, or when it is
    // not of the sound's length (a track's: two samples holding a finite positive gain).
    void Deliver(std::size_t sound, AudioClip::Pcm pcm);

    // True once every effect is made and, for All, every track's level known.
    bool Ready(Sounds sounds = Sounds::All) const;

private:
    void MakeAll(bool withMusic);
    static std::function<void(std::size_t)>& Maker();
    static std::function<std::unique_ptr<AudioStream>(std::size_t)>& StreamMaker();
    const std::shared_ptr<const AudioClip>& Clip(std::size_t sound) const;

    std::vector<std::shared_ptr<const AudioClip>> effects_;
    std::vector<std::shared_ptr<const AudioClip>> music_;
    std::vector<std::shared_future<float>> gains_;  // the tracks' levels, measured on first use
    std::vector<std::shared_ptr<AudioClip::Pcm>> delivered_;  // by sound number, filled by Deliver
    bool asked_ = false;
    bool musicAsked_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace arena
