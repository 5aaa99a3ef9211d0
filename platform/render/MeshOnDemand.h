#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/MeshSupply.h"

namespace arena {

class MeshRenderer;

// Gives its object's MeshRenderer the supply's mesh while the object is active (from the first
// late tick the pace allows) and takes it away when the object goes inactive: for detailed
// models seen on some screens only, which would otherwise be held through every match.
class MeshOnDemand : public Component {
public:
    std::shared_ptr<MeshSupply> supply;

    void LateUpdate() override;
    void OnDisable() override;

private:
    MeshRenderer* Renderer();

    MeshRenderer* renderer_ = nullptr;
};

}  // namespace arena
