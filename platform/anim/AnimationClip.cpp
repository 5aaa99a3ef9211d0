/*
 * Stores property tracks and time-sorted events, and lets the caller drive them: Sample writes the
 * tracks' values for a moment, FireEvents runs the calls inside a time window. The clip keeps no
 * playback position, so wrapping and clamping are up to the caller.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace arena {

float AnimationClip::Length() const {
    // A set length wins, even zero. Otherwise tracks ending at 0.5 and 1.2 with an event at 1.5
    // give 1.5, and an empty clip gives 0.
    if (length_ >= 0.0f) {
        return length_;
    }
    float end = 0.0f;
    for (const auto& t : tracks_) {
        end = std::max(end, t->EndTime());
    }
    for (const auto& e : events_) {
        end = std::max(end, e.time);
    }
    return end;
}

template <class T>
PropertyTrack<T>& AnimationClip::Add(typename PropertyTrack<T>::Setter setter,
                                     std::vector<Keyframe<T>> keys) {
    auto track = std::make_unique<PropertyTrack<T>>(std::move(setter), std::move(keys));
    // Taken before the move; the track stays at its heap address, so the reference survives later
    // growth of tracks_.
    PropertyTrack<T>& ref = *track;
    tracks_.push_back(std::move(track));
    return ref;
}

PropertyTrack<float>& AnimationClip::AddFloat(PropertyTrack<float>::Setter setter,
                                              std::vector<Keyframe<float>> keys) {
    return Add<float>(std::move(setter), std::move(keys));
}

PropertyTrack<glm::vec2>& AnimationClip::AddVec2(PropertyTrack<glm::vec2>::Setter setter,
                                                 std::vector<Keyframe<glm::vec2>> keys) {
    return Add<glm::vec2>(std::move(setter), std::move(keys));
}

PropertyTrack<glm::vec3>& AnimationClip::AddVec3(PropertyTrack<glm::vec3>::Setter setter,
                                                 std::vector<Keyframe<glm::vec3>> keys) {
    return Add<glm::vec3>(std::move(setter), std::move(keys));
}

PropertyTrack<glm::vec4>& AnimationClip::AddColor(PropertyTrack<glm::vec4>::Setter setter,
                                                  std::vector<Keyframe<glm::vec4>> keys) {
    return Add<glm::vec4>(std::move(setter), std::move(keys));
}

void AnimationClip::AddEvent(float time, std::function<void()> call) {
    Event e{time, std::move(call)};
    // upper_bound places an event after those with the same time, so equal times fire in the order
    // they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const Event& ev) { return t < ev.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::Sample(float time) const {
    for (const auto& t : tracks_) {
        t->Apply(time);
    }
}

void AnimationClip::FireEvents(float from, float to, bool includeFrom,
                               const std::function<bool()>& stop) const {
    // By index: an event's call may add events to this clip.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        // The start is normally excluded so that adjoining windows, 0 to 0.5 and 0.5 to 1, fire an
        // event at 0.5 once. includeFrom lets the first window catch an event at 0. A window with
        // from greater than to fires nothing, so a loop's wrap needs two calls.
        const bool after = includeFrom ? e.time >= from : e.time > from;
        if (!after || e.time > to) {
            continue;
        }
        if (e.call) {
            e.call();
        }
        if (stop && stop()) {
            return;
        }
    }
}

}  // namespace arena
