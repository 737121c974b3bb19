#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/gl/GlApi.h"

class Mesh;

// A mesh on the GPU: one vertex array with position, normal, uv and colour streams and one index
// buffer holding every sub-mesh back to back.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;  // interleaved position(3) normal(3) uv(2) colour(4)
    GLuint ebo = 0;
    struct SubMesh {
        GLsizei first = 0;  // in indices
        GLsizei count = 0;
    };
    std::vector<SubMesh> subMeshes;
    uint64_t version = 0;
    bool hasColors = false;
};

// Uploads meshes on first use and again when their version() moves on. Entries of meshes that are
// gone are freed by Sweep(), which the renderer calls once a frame.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;
    ~GpuMeshCache();

    /// The uploaded form of `mesh`, or nullptr when it has no triangles.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<int, Entry> entries_;
};
