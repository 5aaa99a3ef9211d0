#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/render/GlApi.h"

namespace arena {

class Mesh;

// A mesh's copy on the GPU: vertex array, interleaved vertex buffer, index buffer.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    long lastUsedFrame = 0;
    // Where in the renderer's instance buffer the vertex array last read its instances (a mesh
    // drawn at the same place frame after frame needs no new pointers); SIZE_MAX: nowhere yet.
    size_t instancesAt = SIZE_MAX;
};

// Uploads meshes on first use and again when their version changes; frees
// copies not drawn for a while. Keys are mesh ids, so a freed mesh never aliases a new one.
class GlMeshCache {
public:
    // Vertex attribute locations shared with the scene shaders.
    static constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kUv = 3, kModel = 4, kSlot = 8;

    void Init(const GlApi& gl) { gl_ = &gl; }
    // The GPU copy of mesh, current for this frame; its vertex array is left bound.
    GpuMesh& Bind(const Mesh& mesh, long frame);
    // Frees copies unused since before frame - maxAge; returns the bytes released (estimated).
    long Prune(long frame, long maxAge);
    void Release();
    size_t Size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    void Free(GpuMesh& gpu);

    const GlApi* gl_ = nullptr;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, long> bytes_;
};

}  // namespace arena
