#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "export/MeshExportWriter.h"

class ExportFormat;
class GameObject;
class Material;
class Mesh;

namespace detail {
class TempFileOutput;
}

/// Binary STL: an 80-byte zero header, the triangle count (patched by `Dispose`), then 50 bytes per
/// triangle: facet normal, three corners (little-endian floats) and a zero attribute word. Every triangle of
/// every mesh is written, in delivery order.
class StlExporter final : public MeshExportWriter {
public:
    static constexpr std::int32_t HeaderSize = 80;

    /// Creates the file named by the options (written under a temporary name until `Dispose`).
    explicit StlExporter(const ExportOptions& options);
    StlExporter(const std::string& fileName, float scale = 1.0f,
                AxisConvention axes = AxisConvention::RightHandedZUp);
    /// Writes into a caller's seekable stream standing at offset 0. `Dispose` patches the count at offset 80
    /// and leaves the stream open, at offset 84.
    StlExporter(const ExportOptions& options, std::ostream& stream);
    ~StlExporter() override;

    static const ExportFormat& Format();

    /// Throws std::out_of_range, before any byte of the triangle, for a corner index outside the mesh.
    void WriteMesh(ExportMesh mesh) override;
    /// Writes the final count and releases the output; later calls do nothing.
    void Dispose() override;

    std::uint32_t TriangleCount() const { return triangleCount_; }

    /// Reads a binary STL into the mesh: three new vertices per triangle carrying its facet normal, indices
    /// 0..3N-1. False, with the mesh untouched, for a read error, a short file, no triangle or a corner that
    /// is not a finite number.
    [[nodiscard]] static bool Import(std::istream& stream, ::Mesh& mesh);
    /// Loads the file into a new scene object with a mesh filter and a renderer (the default material when
    /// none is given). nullptr when the file holds no readable triangles; throws when it cannot be opened.
    static GameObject* Import(const std::string& path, const std::string& name,
                              std::shared_ptr<Material> material = nullptr);

private:
    void WriteHeader();

    std::unique_ptr<detail::TempFileOutput> file_;
    std::ostream* output_ = nullptr;
    std::uint32_t triangleCount_ = 0;
};
