/*
 * Copies meshes into GL buffers and keeps the result per mesh instance id. Get looks up or creates
 * the entry and runs Upload when the stored version differs from the mesh's; Sweep and the
 * destructor give the GL names back through Free. Uploading and freeing, the destructor included,
 * need the GL context that owns those names to be current.
 */
#include "desktop/gl/GpuMeshCache.h"

#include <cstddef>

#include "engine/render/Mesh.h"

namespace {

// One vertex as it lies in the buffer. Upload takes its attribute offsets from this struct, and
// the assert below rules out padding, so the stride is 48 bytes.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};
static_assert(sizeof(Vertex) == 12 * sizeof(float));

}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, entry] : entries_) Free(entry.gpu);
}

// A mesh without vertices gets no entry. One with vertices but no indices is stored and uploaded,
// yet still gives nullptr. The pointer survives later insertions, but not the Sweep that erases
// its entry.
const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->vertexCount() == 0) return nullptr;
    auto [it, inserted] = entries_.try_emplace(mesh->GetInstanceID());
    Entry& entry = it->second;
    if (inserted) entry.mesh = mesh;
    if (entry.gpu.version != mesh->version()) Upload(*mesh, entry.gpu);
    return entry.gpu.subMeshes.empty() ? nullptr : &entry.gpu;
}

void GpuMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The entry holds only a weak pointer, so the cache never keeps a mesh alive. GpuMesh has
        // no destructor of its own, so Free must run before the erase.
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors();
    const size_t n = positions.size();
    // Attributes are used only when they have one entry per vertex (the mesh's invariant).
    const bool hasNormals = normals.size() == n;
    const bool hasUv = uvs.size() == n;
    const bool hasColors = colors.size() == n;

    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        // Missing streams get neutral values: an up normal, zero uv, and white, which leaves the
        // shader's colour product unchanged.
        const Vector3 nrm = hasNormals ? normals[i] : Vector3(0, 1, 0);
        v.normal[0] = nrm.x;
        v.normal[1] = nrm.y;
        v.normal[2] = nrm.z;
        v.uv[0] = hasUv ? uvs[i].x : 0.0f;
        v.uv[1] = hasUv ? uvs[i].y : 0.0f;
        const Color c = hasColors ? colors[i] : Color::white;
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    std::vector<GLuint> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // The start is taken before the indices are appended: sub-meshes of 6 and 3 indices become
        // {0, 6} and {6, 3}.
        gpu.subMeshes.push_back({GLsizei(indices.size()), GLsizei(tris.size())});
        for (int idx : tris) indices.push_back(GLuint(idx));
    }
    // Get reads an empty list as nothing to draw.
    if (indices.empty()) gpu.subMeshes.clear();

    // Names are made once; a later upload refills the same buffers.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    // Bound first because the vertex array records the index buffer binding and attribute pointers
    // that follow.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbinding keeps later index buffer binds from changing this vertex array.
    glBindVertexArray(0);
    gpu.version = mesh.version();
    gpu.hasColors = hasColors;
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao != 0) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
    }
    // Zeroing the names makes a second Free do nothing.
    gpu = GpuMesh{};
}
