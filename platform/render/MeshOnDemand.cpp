/*
 * Lends the supply's mesh to the renderer on the same object, asking again each late update until
 * one arrives, and drops it on disable.
 */
#include "platform/render/MeshOnDemand.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

MeshRenderer* MeshOnDemand::Renderer() {
    // A failed lookup is not remembered, so a renderer added later is still found.
    if (renderer_ == nullptr) {
        renderer_ = Owner()->GetComponent<MeshRenderer>();
    }
    return renderer_;
}

void MeshOnDemand::LateUpdate() {
    MeshRenderer* renderer = Renderer();
    if (supply != nullptr && renderer != nullptr && renderer->GetMesh() == nullptr) {
        renderer->SetMesh(supply->Get(Time::FrameCount()));
    }
}

void MeshOnDemand::OnDisable() {
    if (MeshRenderer* renderer = Renderer()) {
        renderer->SetMesh(nullptr);
    }
}

}  // namespace arena
