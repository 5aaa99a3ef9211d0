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
    return Reach(camera.ProjectionFor(width, height), camera.NearClip(), ground, Heading(body));
}

// The picture is convex and a straight line meets it in one stretch, so the probes along the
// line are in the picture up to one of them and out after it: halving the probes between the
// last one known in and the first known out finds the stretch's end in nine probes instead of
// up to 360, with the same probe points and the same answer as walking them one by one.
float ViewAhead::Reach(const Camera::Projection& picture, float nearClip, const glm::vec3& ground,
                       const glm::vec3& heading) {
    const auto in = [&](int probe) {
        return InPicture(picture, nearClip, ground + heading * (static_cast<float>(probe) * kStep));
    };
    if (!in(0)) {
        return 0.0f;
    }
    constexpr int kProbes = static_cast<int>(kLimit / kStep);
    if (in(kProbes)) {
        return kLimit;
    }
    int inside = 0;
    int outside = kProbes;
    while (outside - inside > 1) {
        const int mid = inside + (outside - inside) / 2;
        (in(mid) ? inside : outside) = mid;
    }
    return static_cast<float>(inside) * kStep;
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
