#pragma once

#include <glm/glm.hpp>

#include "platform/render/Camera.h"

namespace arena {

class PlayerMove;

// How much floor a person sees ahead of a body: from the point of the floor
// under it, along its heading (the main axis of its velocity), up to where
// that line leaves the picture of a screen of the given size.
class ViewAhead {
public:
    static constexpr float kStep = 0.25f;    // world units between two probes of the line
    static constexpr float kLimit = 90.0f;   // farther than this counts as this far

    // World units of floor in the picture ahead of body; 0 when its floor point is out of the picture.
    static float Distance(const Camera& camera, const PlayerMove& body, float width, float height);
    // World units of floor in the picture from ground along heading, in steps of kStep up to
    // kLimit; 0 when ground itself is out of the picture.
    static float Reach(const Camera::Projection& picture, float nearClip, const glm::vec3& ground,
                       const glm::vec3& heading);
    // The axis of the body's heading as a unit vector on the floor (+X when it stands still).
    static glm::vec3 Heading(const PlayerMove& body);
    // Whether a world point is in the picture (in front of the near plane).
    static bool InPicture(const Camera::Projection& picture, float nearClip, const glm::vec3& world);
};

}  // namespace arena
