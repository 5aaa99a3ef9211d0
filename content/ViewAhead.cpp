#include "content/ViewAhead.h"

#include <cmath>

#include "game/arena/PlayerMove.h"
#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace arena {

float ViewAhead::Distance(const Camera& camera, const PlayerMove& body, float width, float height) {
    const glm::vec3 p = body.ThisTransform()->Position();
    const glm::vec3 ground(p.x, StaticValues::block_initOffset, p.z);
    const glm::vec3 heading = Heading(body);
    float ahead = 0.0f;
    if (!InPicture(camera, ground, width, height)) {
        return ahead;
    }
    while (ahead < kLimit && InPicture(camera, ground + heading * (ahead + kStep), width, height)) {
        ahead += kStep;
    }
    return ahead;
}

glm::vec3 ViewAhead::Heading(const PlayerMove& body) {
    const glm::vec3 v = body.Body() != nullptr ? body.Body()->Velocity() : glm::vec3(0.0f);
    if (std::fabs(v.x) >= std::fabs(v.z)) {
        return glm::vec3(v.x >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    }
    return glm::vec3(0.0f, 0.0f, v.z >= 0.0f ? 1.0f : -1.0f);
}

bool ViewAhead::InPicture(const Camera& camera, const glm::vec3& world, float width, float height) {
    const glm::vec3 at = camera.WorldToScreenPoint(world, width, height);
    return at.z > camera.NearClip() && at.x >= 0.0f && at.y >= 0.0f && at.x <= width && at.y <= height;
}

}  // namespace arena
