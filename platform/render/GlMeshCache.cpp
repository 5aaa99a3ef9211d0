/*
 * Keeps one GPU copy per mesh id, made or refreshed when Bind meets a new mesh or a changed
 * version. Bind stamps each copy with the frame, and Prune later frees those whose stamp is too
 * old. Byte sizes sit in a second map under the same ids, so both maps must gain and lose entries
 * together. Init has to supply the GL table before a mesh is bound.
 */
#include "platform/render/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/render/Mesh.h"

namespace arena {
namespace {

struct PackedVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(PackedVertex) == 36, "vertex layout is shared with the shaders");

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GpuMesh& GlMeshCache::Bind(const Mesh& mesh, long frame) {
    // An unknown id gets an empty entry here, whose zero vao sends it to Upload.
    GpuMesh& gpu = meshes_[mesh.Id()];
    if (gpu.vao == 0 || gpu.version != mesh.Version()) {
        Upload(mesh, gpu);
        // 24 vertices and 36 indices count as 24 * 36 + 36 * 4 = 1008 bytes.
        bytes_[mesh.Id()] = static_cast<long>(mesh.VertexCount() * sizeof(PackedVertex) +
                                              mesh.Indices().size() * sizeof(uint32_t));
    } else {
        gl_->BindVertexArray(gpu.vao);
    }
    gpu.lastUsedFrame = frame;
    return gpu;
}

void GlMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const GlApi& gl = *gl_;
    // A changed mesh keeps its GL names and only has its buffers refilled, so the instance
    // pointers set on its vertex array survive.
    if (gpu.vao == 0) {
        gl.GenVertexArrays(1, &gpu.vao);
        gl.GenBuffers(1, &gpu.vertices);
        gl.GenBuffers(1, &gpu.indices);
    }
    std::vector<PackedVertex> packed(static_cast<size_t>(mesh.VertexCount()));
    for (size_t i = 0; i < packed.size(); ++i) {
        const glm::vec3& p = mesh.Positions()[i];
        const glm::vec3& n = mesh.Normals()[i];
        const glm::vec4& c = mesh.Colors()[i];
        const glm::vec2& t = mesh.Uvs()[i];
        packed[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, {t.x, t.y}};
    }
    // Bound before the index buffer, because the vertex array records that binding.
    gl.BindVertexArray(gpu.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                  GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                  mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    gl.EnableVertexAttribArray(kColor);
    gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
    // A 4x4 matrix takes four attribute locations, here 4 to 7, and divisor 1 advances them once
    // per instance. Their pointers are not set here, since the instance data lives in another
    // buffer.
    for (GLuint column = 0; column < 4; ++column) {
        gl.EnableVertexAttribArray(kModel + column);
        gl.VertexAttribDivisor(kModel + column, 1);
    }
    gl.EnableVertexAttribArray(kSlot);
    gl.VertexAttribDivisor(kSlot, 1);
    gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gpu.version = mesh.Version();
}

void GlMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao != 0) {
        gl_->DeleteVertexArrays(1, &gpu.vao);
        gl_->DeleteBuffers(1, &gpu.vertices);
        gl_->DeleteBuffers(1, &gpu.indices);
    }
    // Zeroed names make a second Free harmless and instancesAt goes back to nowhere.
    gpu = GpuMesh{};
}

long GlMeshCache::Prune(long frame, long maxAge) {
    long released = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With maxAge 60 at frame 100, a copy last used at frame 40 stays and one from 39 goes.
        if (frame - it->second.lastUsedFrame > maxAge) {
            // The size is read and erased while the iterator still holds the id.
            released += bytes_[it->first];
            bytes_.erase(it->first);
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    return released;
}

void GlMeshCache::Release() {
    for (auto& entry : meshes_) {
        Free(entry.second);
    }
    meshes_.clear();
    bytes_.clear();
}

}  // namespace arena
