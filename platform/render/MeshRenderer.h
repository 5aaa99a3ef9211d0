#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace arena {

class DrawGroup;

// Draws a shared mesh with a shared material at its object's placement. It is
// drawn while the component is enabled, its object active and Visible() true.
// It can drop a soft round blob shadow on the ground below it.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    ~MeshRenderer() override;

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    const MaterialPtr& GetMaterial() const { return material_; }
    // Switches to another shared material (a tile's ready, touched, returning looks).
    void SetMaterial(MaterialPtr material) { material_ = std::move(material); }

    // A cheaper look for where the renderer comes out small in the picture: distant is drawn
    // instead of the mesh wherever detail (world units: the finest shape distant leaves out, such
    // as an edge's rounding) would cover less than a pixel. Null: the mesh everywhere. Both
    // should have the same bounds, which culling and the vertical gradient go by.
    void SetDistantMesh(MeshPtr distant, float detail);
    const MeshPtr& DistantMesh() const { return distant_; }
    float DistantDetail() const { return distantDetail_; }
    // The mesh drawn at depth (along the view) where a unit of world size at a depth of one
    // covers pixelsAtDepthOne pixels of the picture.
    const Mesh* MeshAt(float depth, float pixelsAtDepthOne) const {
        return distant_ != nullptr && distantDetail_ * pixelsAtDepthOne < depth ? distant_.get() : mesh_.get();
    }

    // The visibility switch of this renderer alone.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Enabled, on an active object, visible, with a mesh and a material, and not merged away.
    bool WillDraw() const;

    // A blob shadow of radius (the mesh's horizontal size times scale) under the object.
    bool CastsBlobShadow() const { return castsBlobShadow_; }
    void SetCastsBlobShadow(bool casts, float scale = 1.0f);
    float BlobShadowScale() const { return blobShadowScale_; }

    // Set by StaticBatcher once this renderer's mesh is part of a merged batch.
    bool MergedAway() const { return mergedAway_; }
    void SetMergedAway(bool merged) { mergedAway_ = merged; }

    // Joins group, leaving any other: the group's members are drawn in one call (see DrawGroup).
    // Null leaves.
    void SetGroup(std::shared_ptr<DrawGroup> group);
    DrawGroup* Group() const { return group_.get(); }

    // The object-to-world matrix and the world-space bounding sphere of the mesh.
    glm::mat4 LocalToWorld() const;
    void WorldSphere(const glm::mat4& localToWorld, glm::vec3& centre, float& radius) const;

    // Every MeshRenderer that exists, in no particular order.
    static const std::vector<MeshRenderer*>& Live();

private:
    void Register();

    MeshPtr mesh_;
    MeshPtr distant_;
    float distantDetail_ = 0.0f;
    MaterialPtr material_;
    bool visible_ = true;
    bool castsBlobShadow_ = false;
    float blobShadowScale_ = 1.0f;
    bool mergedAway_ = false;
    std::shared_ptr<DrawGroup> group_;
    size_t slot_ = 0;
    bool registered_ = false;
};

}  // namespace arena
