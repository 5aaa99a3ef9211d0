#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/PropertyTrack.h"

namespace arena {

// A timed set of property tracks and events: what one animator state plays.
// The clip owns its tracks; their setters point into the scene, so a clip
// belongs to the object tree it was built for (templates build one per copy).
class AnimationClip {
public:
    // length < 0: the clip lasts until its last key or event.
    explicit AnimationClip(float length = -1.0f, bool loop = false)
        : length_(length), loop_(loop) {}
    AnimationClip(AnimationClip&&) = default;
    AnimationClip& operator=(AnimationClip&&) = default;

    float Length() const;
    bool Loop() const { return loop_; }
    void SetLength(float length) { length_ = length; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Adds a track; the clip owns it.
    PropertyTrack<float>& AddFloat(PropertyTrack<float>::Setter setter,
                                   std::vector<Keyframe<float>> keys);
    PropertyTrack<glm::vec2>& AddVec2(PropertyTrack<glm::vec2>::Setter setter,
                                      std::vector<Keyframe<glm::vec2>> keys);
    PropertyTrack<glm::vec3>& AddVec3(PropertyTrack<glm::vec3>::Setter setter,
                                      std::vector<Keyframe<glm::vec3>> keys);
    PropertyTrack<glm::vec4>& AddColor(PropertyTrack<glm::vec4>::Setter setter,
                                       std::vector<Keyframe<glm::vec4>> keys);
    // Calls call when playback passes time (an animation event).
    void AddEvent(float time, std::function<void()> call);

    // Applies every track at a clip time (seconds, already wrapped or clamped).
    void Sample(float time) const;
    // Calls the events with from < time <= to (and time == from when includeFrom);
    // stop() is asked after each call and ends the walk when it says true.
    void FireEvents(float from, float to, bool includeFrom,
                    const std::function<bool()>& stop) const;

    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    int EventCount() const { return static_cast<int>(events_.size()); }

private:
    struct Event {
        float time = 0.0f;
        std::function<void()> call;
    };
    template <class T>
    PropertyTrack<T>& Add(typename PropertyTrack<T>::Setter setter, std::vector<Keyframe<T>> keys);

    float length_ = -1.0f;
    bool loop_ = false;
    std::vector<std::unique_ptr<AnimationTrack>> tracks_;
    std::vector<Event> events_;  // kept sorted by time
};

}  // namespace arena
