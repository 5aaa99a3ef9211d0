/*
 * Enters a light in the current run's LiveList on construction, removes it on destruction, and
 * derives its direction from its owner's rotation.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/LiveList.h"

namespace arena {

Light::Light(LightType type) : type_(type) { slot_ = LiveList<Light>::Add(this); }

Light::~Light() {
    LiveList<Light>::Remove(this, slot_, [](Light* c) -> size_t& { return c->slot_; });
}

const std::vector<Light*>& Light::Live() { return LiveList<Light>::All(); }

glm::vec3 Light::Direction() const {
    // Without an owner the light shines along +z, as with no rotation.
    if (Owner() == nullptr) {
        return glm::vec3(0.0f, 0.0f, 1.0f);
    }
    return glm::normalize(Owner()->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace arena
