// The binary STL reader on any bytes. An accepted file gives three corners per record, carrying the
// record's normal, which write back as the same record bytes (bit for bit); a refused file leaves the
// mesh untouched.
#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "FuzzCheck.h"
#include "engine/platform/Debug.h"
#include "engine/render/Mesh.h"
#include "export/StlExporter.h"

namespace {
// A binary STL header is 80 free bytes and a 4-byte triangle count, 84 in all; a record is twelve
// 4-byte floats and a 2-byte attribute, 50 in all.
constexpr size_t kHeader = 84, kRecord = 50;

// Writes the floats low byte first whatever the host's byte order. Going through the bit pattern
// keeps NaN payloads and the sign of zero, which a comparison of float values would miss.
void PutVector(uint8_t* at, const Vector3& v) {
    const float parts[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        const auto bits = std::bit_cast<uint32_t>(parts[i]);
        for (int b = 0; b < 4; ++b) at[4 * i + b] = uint8_t(bits >> (8 * b));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    Mesh mesh;
    // A known triangle to start from, so that a refused import that changed the mesh shows up.
    mesh.SetVertices({Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)});
    mesh.SetTriangles({0, 1, 2});
    const auto vertices = mesh.vertices();
    const auto triangles = mesh.triangles();
    if (!StlExporter::Import(stream, mesh)) {
        FUZZ_CHECK(mesh.vertices() == vertices);
        FUZZ_CHECK(mesh.triangles() == triangles);
        return 0;
    }
    FUZZ_CHECK(size >= kHeader);
    uint32_t count = 0;
    std::memcpy(&count, data + 80, 4);
    // Bytes after the last record are allowed, hence no equality: one triangle needs 84 + 50 = 134
    // bytes or more.
    FUZZ_CHECK(count > 0 && size >= kHeader + size_t(count) * kRecord);
    FUZZ_CHECK(mesh.vertexCount() == int(3 * count));
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto indices = mesh.triangles();
    FUZZ_CHECK(indices.size() == size_t(3 * count) && normals.size() == positions.size());
    for (uint32_t t = 0; t < count; ++t) {
        uint8_t record[48];
        PutVector(record, normals[3 * t]);
        for (int k = 0; k < 3; ++k) {
            FUZZ_CHECK(indices[3 * t + k] == int(3 * t + k));
            PutVector(record + 12 + 12 * k, positions[3 * t + k]);
        }
        // Compares 48 of the 50 bytes, as the mesh has no place for the attribute. Record 1 starts
        // at byte 134.
        FUZZ_CHECK(std::memcmp(record, data + kHeader + size_t(t) * kRecord, sizeof record) == 0);
    }
    return 0;
}
