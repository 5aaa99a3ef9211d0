/*
 * Chooses a track for each PlayMusic call and starts it on the shared source. updateMusicID stores
 * its choice in the run-wide TrackCycle, and PlayMusic then marks that track as used, so the next
 * choice passes over it. With no tracks both return without touching the cycle.
 */
#include "game/presentation/MusicManager.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace arena {

namespace {

constexpr int kDraws = 3;  // random tries before the lowest unused track is taken

}  // namespace

MusicManager::TrackCycle& MusicManager::Cycle() {
    return Runtime::CurrentState().Get<TrackCycle>();
}

void MusicManager::Awake() {
    PublishInstance(this);
    if (musicList.empty() || musicList.size() > static_cast<size_t>(kMaxTracks)) {
        Log::Line("MusicManager: " + std::to_string(musicList.size()) + " tracks given, 1 to " +
                  std::to_string(kMaxTracks) + " are used");
    }
    if (music != nullptr) {
        music->SetIgnoreListenerVolume(true);
    }
}

int32_t MusicManager::TrackCount() const {
    const auto n = static_cast<int32_t>(musicList.size());
    return n < kMaxTracks ? n : kMaxTracks;
}

void MusicManager::updateMusicID() {
    const int32_t n = TrackCount();
    if (n == 0) {
        return;
    }
    auto& [isUsedMusic, currentTrackID] = Cycle();
    // With 5 tracks and 4 used, all three draws miss with probability 0.8 cubed, about 0.51, so
    // the scan below settles roughly half of those calls.
    for (int draw = 0; draw < kDraws; ++draw) {
        currentTrackID = Random::Range(0, n);
        if (!isUsedMusic[static_cast<size_t>(currentTrackID)]) {
            return;
        }
    }
    for (int32_t track = 0; track < n; ++track) {
        if (!isUsedMusic[static_cast<size_t>(track)]) {
            currentTrackID = track;
            return;
        }
    }
    // Reached when each track in use is marked: clearing the flags opens a new cycle.
    for (int32_t track = 0; track < n; ++track) {
        isUsedMusic[static_cast<size_t>(track)] = false;
    }
    currentTrackID = Random::Range(0, n);
}

void MusicManager::PlayMusic() {
    if (TrackCount() == 0) {
        return;
    }
    updateMusicID();
    auto& [isUsedMusic, currentTrackID] = Cycle();
    // Marking happens here, not in updateMusicID, so calling that alone uses up no track.
    isUsedMusic[static_cast<size_t>(currentTrackID)] = true;
    if (music != nullptr) {
        music->SetClip(musicList[static_cast<size_t>(currentTrackID)]);
        music->Play();
    }
}

void MusicManager::setMusic(bool value) {
    if (music != nullptr) {
        music->SetVolume(value ? 1.0f : 0.0f);
    }
}

}  // namespace arena
