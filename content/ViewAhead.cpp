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
    const Camera::Projection picture = camera.ProjectionFor(width, height);
    float ahead = 0.0f;
    if (!InPicture(picture, camera.NearClip(), ground)) {
        return ahead;
    }
    while (ahead < kLimit && InPicture(picture, camera.NearClip(), ground + heading * (ahead + kStep))) {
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

bool ViewAhead::InPicture(const Camera::Projection& picture, float nearClip, const glm::vec3& world) {
    const glm::vec3 at = picture.ToScreen(world);
    return at.z > nearClip && at.x >= 0.0f && at.y >= 0.0f && at.x <= picture.width && at.y <= picture.height;
}

}  // namespace arena
