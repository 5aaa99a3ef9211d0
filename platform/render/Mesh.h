#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

// Geometry in the object's own space: per-vertex positions, normals, colours
// and texture coordinates, and a triangle list. Triangles wind counter-
// clockwise seen from outside (the front face). Meshes are shared: renderers
// hold them through std::shared_ptr, and the GPU copy follows Version().
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // Editable vertex data; call Changed() after editing so bounds and the GPU copy follow.
    std::vector<glm::vec3>& Positions() { return Edited(positions_); }
    std::vector<glm::vec3>& Normals() { return Edited(normals_); }
    std::vector<glm::vec4>& Colors() { return Edited(colors_); }
    std::vector<glm::vec2>& Uvs() { return Edited(uvs_); }
    std::vector<uint32_t>& Indices() { return Edited(indices_); }
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& Uvs() const { return uvs_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // Completes missing attributes (normal up, colour white, uv 0), drops triangles
    // with an index out of range (one log line), recomputes the bounds and bumps the version.
    void Changed();

    int VertexCount() const { return static_cast<int>(positions_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Axis-aligned bounds of the positions (both zero for an empty mesh).
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }
    glm::vec3 BoundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float BoundsRadius() const { return glm::length(boundsMax_ - boundsMin_) * 0.5f; }

    // Appends another mesh moved by transform (normals follow) with its colours multiplied by tint,
    // then does what Changed() does (for the new part alone when nothing was edited since).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& tint = glm::vec4(1.0f));
    // Sets every vertex colour.
    void SetColor(const glm::vec4& color);
    // Gives every triangle its own vertices and its face normal: the faceted look of gems.
    void MakeFlat();
    // Gives back the room the arrays grew into while the mesh was built piece by piece (a mesh
    // made of many Appends holds up to twice its data otherwise). Call it once building is done.
    void Compact();

    // A number unique to this mesh for the process' life (GPU caches key on it).
    uint64_t Id() const { return id_; }
    // Grows with every Changed().
    uint32_t Version() const { return version_; }

private:
    template <class T>
    T& Edited(T& data) {
        checked_ = false;
        return data;
    }
    // The part appended after checkedVertices/checkedIndices: its triangles are checked and the
    // bounds grown, the rest of the mesh is known to be whole.
    void AppendChanged(size_t firstVertex, size_t firstIndex);
    void DropBadTriangles(size_t from);

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<uint32_t> indices_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    uint64_t id_;
    uint32_t version_ = 0;
    // Nothing was handed out for editing since the last Changed(): the attributes are complete,
    // every triangle in range and the bounds right.
    bool checked_ = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace arena
