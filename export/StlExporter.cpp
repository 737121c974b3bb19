#include "export/StlExporter.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/detail/TempFileOutput.h"

namespace {

constexpr std::size_t kRecordSize = 50;

void PutUInt32(char* at, std::uint32_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
    at[2] = static_cast<char>((v >> 16) & 0xFF);
    at[3] = static_cast<char>(v >> 24);
}

// Little-endian x, y, z.
void PutVector(char* at, const Vector3& v) {
    if constexpr (std::endian::native == std::endian::little) {
        const float xyz[3] = {v.x, v.y, v.z};
        std::memcpy(at, xyz, sizeof xyz);
    } else {
        PutUInt32(at, std::bit_cast<std::uint32_t>(v.x));
        PutUInt32(at + 4, std::bit_cast<std::uint32_t>(v.y));
        PutUInt32(at + 8, std::bit_cast<std::uint32_t>(v.z));
    }
}

std::uint32_t GetUInt32(const unsigned char* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

Vector3 GetVector(const unsigned char* at) {
    return {std::bit_cast<float>(GetUInt32(at)), std::bit_cast<float>(GetUInt32(at + 4)),
            std::bit_cast<float>(GetUInt32(at + 8))};
}

constexpr std::size_t kBlockRecords = detail::TempFileOutput::kBufferBytes / kRecordSize + 1;

struct Scratch {
    std::vector<Vector3> points, units;
    std::vector<char> block;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Past a mesh of a few million vertices the lists are let go rather than kept.
struct ScratchRelease {
    Scratch& scratch;
    ~ScratchRelease() {
        constexpr std::size_t kKeptVertices = std::size_t{1} << 22;
        if (scratch.points.capacity() > kKeptVertices) std::vector<Vector3>().swap(scratch.points);
        if (scratch.units.capacity() > kKeptVertices) std::vector<Vector3>().swap(scratch.units);
    }
};

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

const ExportFormat& StlExporter::Format() {
    static const ExportFormat format("STL", "stl", "application/sla", AxisConvention::RightHandedZUp,
                                     [](const ExportOptions& o) { return std::make_unique<StlExporter>(o); });
    static const bool registered = (ExportFormatRegistry::Register(format), true);
    (void)registered;
    return format;
}

StlExporter::StlExporter(const ExportOptions& options)
    : MeshExportWriter(options), file_(std::make_unique<detail::TempFileOutput>(options.FileName())) {
    output_ = &file_->stream();
    WriteHeader();
}

StlExporter::StlExporter(const std::string& fileName, float scale, AxisConvention axes)
    : StlExporter(ExportOptions(Format(), fileName, scale, axes)) {}

StlExporter::StlExporter(const ExportOptions& options, std::ostream& stream)
    : MeshExportWriter(options), output_(&stream) {
    WriteHeader();
}

StlExporter::~StlExporter() = default;  // an undisposed file is dropped by its TempFileOutput

void StlExporter::WriteHeader() {
    const std::array<char, HeaderSize + 4> header{};  // zero header, zero count
    output_->write(header.data(), header.size());
}

void StlExporter::WriteMesh(ExportMesh mesh) {
    if (output_ == nullptr) throw std::logic_error("NorvixExport: STL writer used after Dispose");
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector3>& normals = mesh.Normals();
    const bool hasNormals = !normals.empty();
    const Matrix4x4& matrix = mesh.Matrix();
    // Every corner of a vertex converts the same way, so each vertex is converted once. The lists stay with
    // the thread for its next mesh: fresh memory comes from the system page by page, zeroed, at a cost near
    // the records' own.
    Scratch& scratch = ThreadScratch();
    const ScratchRelease release{scratch};
    std::vector<Vector3>& points = scratch.points;
    points.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) points[i] = TransformVertex(matrix, vertices[i]);
    std::vector<Vector3>& units = scratch.units;
    units.resize(normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i) units[i] = normals[i].normalized();

    // Whole records go into one block, written when full and at the end (also before an error leaves); a full
    // block is larger than the file's buffer, so it reaches the file without another copy.
    std::vector<char>& block = scratch.block;
    block.resize(kBlockRecords * kRecordSize);
    std::size_t filled = 0;
    const auto flush = [&] {
        output_->write(block.data(), static_cast<std::streamsize>(filled * kRecordSize));
        filled = 0;
    };
    const auto fail = [&](auto error) {
        flush();
        throw error;
    };

    // The loop works on locals: its stores into the block are char stores, which the compiler must otherwise
    // assume change every vector, the matrix and the options behind a reference, and reload them per triangle.
    const Matrix4x4 m = matrix;
    const Vector3* const point = points.data();
    const Vector3* const unit = units.data();
    const std::size_t vertexCount = vertices.size(), normalCount = normals.size();
    char* const blockData = block.data();
    std::uint32_t count = triangleCount_;
    std::array<int, 3> corner{};
    // Submesh by submesh is the order of the whole index list (each holds whole triangles), without copying it.
    const ::Mesh& data = mesh.Mesh();
    for (int sub = 0; sub < data.subMeshCount(); ++sub) {
        const std::vector<int>& indices = data.GetTriangles(sub);
        const std::span<const int> list(indices);
        for (std::size_t t = 0; t < list.size() / 3; ++t) {
            RemapTriangles(list, t, corner);
            for (const int i : corner) {
                if (i < 0 || static_cast<std::size_t>(i) >= vertexCount ||
                    (hasNormals && static_cast<std::size_t>(i) >= normalCount)) {
                    triangleCount_ = count;
                    fail(std::out_of_range("NorvixExport: triangle index " + std::to_string(i) + " outside the mesh"));
                }
            }
            if (count == std::numeric_limits<std::uint32_t>::max()) {
                triangleCount_ = count;
                fail(std::length_error("NorvixExport: more triangles than a binary STL file can count"));
            }

            const auto i0 = static_cast<std::size_t>(corner[0]), i1 = static_cast<std::size_t>(corner[1]),
                       i2 = static_cast<std::size_t>(corner[2]);
            const Vector3 p[3] = {point[i0], point[i1], point[i2]};
            Vector3 n;
            if (hasNormals) {
                n = TransformDirection(m, unit[i0] + unit[i1] + unit[i2]);
            } else {
                n = (Cross(p[1] - p[0], p[2] - p[1]).normalized() + Cross(p[2] - p[1], p[0] - p[1]).normalized() +
                     Cross(p[0] - p[2], p[1] - p[2]).normalized())
                        .normalized();
            }

            char* record = blockData + filled * kRecordSize;
            PutVector(record, n);
            PutVector(record + 12, p[0]);
            PutVector(record + 24, p[1]);
            PutVector(record + 36, p[2]);
            record[48] = record[49] = 0;
            ++count;
            if (++filled == kBlockRecords) flush();
        }
    }
    triangleCount_ = count;
    flush();
}

void StlExporter::Dispose() {
    if (output_ == nullptr) return;
    std::ostream& out = *output_;
    output_ = nullptr;
    if (abandoned()) {
        file_.reset();  // drops the temporary file
        return;
    }
    char count[4];
    PutUInt32(count, triangleCount_);
    out.seekp(HeaderSize);
    out.write(count, 4);
    out.flush();
    if (file_) {
        auto file = std::move(file_);
        file->Commit();
    } else if (!out) {
        throw std::runtime_error("NorvixExport: Cannot write the STL stream");
    }
}

bool StlExporter::Import(std::istream& stream, ::Mesh& mesh) {
    unsigned char header[HeaderSize + 4];
    if (!stream.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const std::uint32_t n = GetUInt32(header + HeaderSize);
    if (n == 0) return false;
    // Three vertices per triangle must stay addressable by the mesh's int indices.
    if (n > static_cast<std::uint32_t>(std::numeric_limits<int>::max() / 3)) return false;

    std::vector<Vector3> positions, normals;
    std::vector<int> indices;
    // The count comes from outside: reserve only a bounded amount and let a short file fail the read.
    const std::size_t reserve = std::min<std::size_t>(n, 1u << 20) * 3;
    positions.reserve(reserve);
    normals.reserve(reserve);
    indices.reserve(reserve);
    unsigned char record[kRecordSize];
    for (std::uint32_t t = 0; t < n; ++t) {
        if (!stream.read(reinterpret_cast<char*>(record), sizeof record)) return false;
        const Vector3 normal = GetVector(record);
        for (int k = 0; k < 3; ++k) {
            const Vector3 corner = GetVector(record + 12 + 12 * k);
            // A NaN or infinite corner would make the mesh's bounds, and everything placed by them, unusable.
            if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) return false;
            indices.push_back(static_cast<int>(positions.size()));
            normals.push_back(normal);
            positions.push_back(corner);
        }
    }
    mesh.Clear();
    if (!mesh.SetVertices(std::move(positions)) || !mesh.SetNormals(std::move(normals)) ||
        !mesh.SetTriangles(std::move(indices)))
        return false;
    return true;
}

GameObject* StlExporter::Import(const std::string& path, const std::string& name, std::shared_ptr<Material> material) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("NorvixExport: Cannot open " + path);
    auto mesh = std::make_shared<::Mesh>();
    if (!Import(file, *mesh)) return nullptr;
    mesh->SetName(name);
    GameObject* object = GameObject::Create(name);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    // A new material of the engine's default shader stands for the default surface material.
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material ? std::move(material)
                                                                      : std::make_shared<Material>());
    return object;
}
