/*
 * Holds triangle geometry as parallel vertex arrays plus an index list, and keeps them consistent
 * after edits. Changed() checks and measures the whole mesh; Append adds a transformed copy of
 * another mesh and, once checked_ is set, has only the new tail examined by AppendChanged. Both
 * drop triangles with bad indices, update the bounds and raise version_. The id names the mesh
 * object, the version its content.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// A copy is a mesh of its own and takes a new id, though it starts with the source's version.
Mesh::Mesh(const Mesh& other)
    : positions_(other.positions_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      id_(NextMeshId()),
      version_(other.version_),
      checked_(other.checked_) {}

// The target keeps its id and raises its own version instead of taking the other's, which might
// equal the one it had and hide the change.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        positions_ = other.positions_;
        normals_ = other.normals_;
        colors_ = other.colors_;
        uvs_ = other.uvs_;
        indices_ = other.indices_;
        boundsMin_ = other.boundsMin_;
        boundsMax_ = other.boundsMax_;
        checked_ = other.checked_;
        version_++;
    }
    return *this;
}

// Triangles from index `from` on that name a vertex past the end are dropped, with a log line.
void Mesh::DropBadTriangles(size_t from) {
    // Compacts in place: kept never runs ahead of t, so no unread index is overwritten. With 3
    // vertices, 0 1 2, 0 1 9, 2 1 0 becomes 0 1 2, 2 1 0. The resize also cuts an incomplete
    // triangle at the end.
    const size_t count = positions_.size();
    size_t kept = from;
    int dropped = 0;
    for (size_t t = from; t + 2 < indices_.size(); t += 3) {
        if (indices_[t] >= count || indices_[t + 1] >= count || indices_[t + 2] >= count) {
            dropped++;
            continue;
        }
        indices_[kept] = indices_[t];
        indices_[kept + 1] = indices_[t + 1];
        indices_[kept + 2] = indices_[t + 2];
        kept += 3;
    }
    indices_.resize(kept);
    if (dropped > 0) {
        Log::Line("Mesh: dropped " + std::to_string(dropped) + " triangles with a vertex index past " +
                  std::to_string(count));
    }
}

void Mesh::Changed() {
    const size_t count = positions_.size();
    // The positions set the vertex count: missing normals point up, missing colours are white,
    // missing uvs are zero, and surplus entries are cut.
    normals_.resize(count, glm::vec3(0.0f, 1.0f, 0.0f));
    colors_.resize(count, glm::vec4(1.0f));
    uvs_.resize(count, glm::vec2(0.0f));
    // Leaves whole triangles only: 8 indices become 6.
    indices_.resize(indices_.size() - indices_.size() % 3);
    DropBadTriangles(0);
    checked_ = true;
    if (count == 0) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    } else {
        boundsMin_ = boundsMax_ = positions_[0];
        for (const glm::vec3& p : positions_) {
            boundsMin_ = glm::min(boundsMin_, p);
            boundsMax_ = glm::max(boundsMax_, p);
        }
    }
    version_++;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    // Taken before anything is added: the other mesh's indices count from its own vertex 0 and
    // must be shifted by the vertices already here.
    const auto base = static_cast<uint32_t>(positions_.size());
    const size_t firstIndex = indices_.size();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep fronts outside.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (size_t i = 0; i < other.positions_.size(); ++i) {
        positions_.push_back(glm::vec3(transform * glm::vec4(other.positions_[i], 1.0f)));
        const glm::vec3 n = i < other.normals_.size() ? other.normals_[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 moved = normalMatrix * n;
        // A normal of length zero cannot be normalised, so the untransformed one is kept.
        normals_.push_back(glm::length(moved) > 0.0f ? glm::normalize(moved) : n);
        colors_.push_back((i < other.colors_.size() ? other.colors_[i] : glm::vec4(1.0f)) * tint);
        uvs_.push_back(i < other.uvs_.size() ? other.uvs_[i] : glm::vec2(0.0f));
    }
    for (size_t t = 0; t + 2 < other.indices_.size(); t += 3) {
        indices_.push_back(base + other.indices_[t]);
        // With base 4, triangle 0 1 2 becomes 4 5 6, or 4 6 5 when mirrored.
        indices_.push_back(base + other.indices_[mirrored ? t + 2 : t + 1]);
        indices_.push_back(base + other.indices_[mirrored ? t + 1 : t + 2]);
    }
    // Models are put together from dozens of parts: checking the whole mesh after each one
    // would cost the square of their number.
    if (checked_) {
        AppendChanged(base, firstIndex);
    } else {
        Changed();
    }
}

// Relies on everything before firstVertex and firstIndex having been checked already, with
// firstIndex at the start of a triangle. The old bounds are only widened, never measured again.
void Mesh::AppendChanged(size_t firstVertex, size_t firstIndex) {
    const size_t count = positions_.size();
    DropBadTriangles(firstIndex);
    for (size_t i = firstVertex; i < count; ++i) {
        // An empty mesh has its bounds at the origin; starting from the first point keeps the
        // origin out of them.
        if (i == 0) {
            boundsMin_ = boundsMax_ = positions_[0];
        }
        boundsMin_ = glm::min(boundsMin_, positions_[i]);
        boundsMax_ = glm::max(boundsMax_, positions_[i]);
    }
    version_++;
}

void Mesh::Compact() {
    positions_.shrink_to_fit();
    normals_.shrink_to_fit();
    colors_.shrink_to_fit();
    uvs_.shrink_to_fit();
    indices_.shrink_to_fit();
}

// Replaces every vertex colour. Positions stay, so the bounds hold and only the version moves.
void Mesh::SetColor(const glm::vec4& color) {
    colors_.assign(positions_.size(), color);
    version_++;
}

// Gives each triangle three vertices of its own, all with the face normal, so no shading is
// smoothed across edges. A quad of 4 vertices and 6 indices ends with 6 of each. The indices must
// already lie within the positions.
void Mesh::MakeFlat() {
    Mesh flat;
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const uint32_t corners[3] = {indices_[t], indices_[t + 1], indices_[t + 2]};
        const glm::vec3& a = positions_[corners[0]];
        const glm::vec3& b = positions_[corners[1]];
        const glm::vec3& c = positions_[corners[2]];
        // Corners that run counter-clockwise seen from the front give a normal towards the viewer:
        // (0,0,0), (1,0,0), (0,1,0) yields (0,0,1). A triangle without area gets the up vector
        // instead.
        glm::vec3 n = glm::cross(b - a, c - a);
        n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
        for (uint32_t corner : corners) {
            flat.indices_.push_back(static_cast<uint32_t>(flat.positions_.size()));
            flat.positions_.push_back(positions_[corner]);
            flat.normals_.push_back(n);
            flat.colors_.push_back(corner < colors_.size() ? colors_[corner] : glm::vec4(1.0f));
            flat.uvs_.push_back(corner < uvs_.size() ? uvs_[corner] : glm::vec2(0.0f));
        }
    }
    // Only the arrays are taken over from the temporary mesh, so this one keeps its id; Changed()
    // then measures the bounds and raises the version.
    positions_ = std::move(flat.positions_);
    normals_ = std::move(flat.normals_);
    colors_ = std::move(flat.colors_);
    uvs_ = std::move(flat.uvs_);
    indices_ = std::move(flat.indices_);
    Changed();
}

}  // namespace arena
