#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class AudioClip;
class AudioSource;

// One music track per match, chosen so that no track repeats until every
// track has played. The cycle belongs to the run, not to the scene: it goes on
// across matches and scene loads for the application's life, and a new
// runtime starts a fresh one. The source is a scene object.
class MusicManager : public Component, public SingleInstance<MusicManager> {
public:
    static constexpr int32_t kMaxTracks = 5;

    // The track choice that outlives every scene of a run.
    struct TrackCycle {
        std::array<bool, kMaxTracks> isUsedMusic{};  // per track: played in this cycle
        int32_t currentTrackID = 0;                  // the track chosen last
    };

    AudioSource* music = nullptr;                              // scene data
    std::vector<std::shared_ptr<const AudioClip>> musicList;   // scene data: 1 to 5 tracks

    // The current run's cycle.
    static TrackCycle& Cycle();

    void Awake() override;

    // Picks the next track and starts it from the beginning.
    void PlayMusic();
    // Picks the next track index into Cycle().currentTrackID.
    void updateMusicID();
    // Music volume 1 or 0; a silenced track keeps playing.
    void setMusic(bool value);

private:
    int32_t TrackCount() const;
};

}  // namespace arena
