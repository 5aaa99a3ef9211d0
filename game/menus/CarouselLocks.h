#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace arena {

class MeshRenderer;
class RectTransform;

// What the carousel shows of the unlock state: locked skins stand dimmed in the
// row, and the lock symbol sits on the skin under view wherever the camera puts
// it (it follows the model as the row slides). Lives on the carousel models'
// object, so it only works while the carousel is in use.
class CarouselLocks : public Component {
public:
    std::vector<MeshRenderer*> models;  // scene data: one per skin, index = skin
    MaterialPtr openMaterial;           // scene data: the skins' own look
    MaterialPtr lockedMaterial;         // scene data: the dimmed look of a skin still to earn
    RectTransform* lockMark = nullptr;  // scene data: the lock symbol, on a screen canvas
    glm::vec3 lockOffset{0.0f};         // from the middle of the model's bounds, in shares of its half-size

    void LateUpdate() override;

    // The screen pixel (origin bottom-left) of a model's point, or false when it is off camera.
    static bool ScreenPointOf(const MeshRenderer& model, const glm::vec3& local, glm::vec2& out);

private:
    void DimLockedModels() const;
    void PlaceLockMark() const;
};

}  // namespace arena
