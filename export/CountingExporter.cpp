/*
 * Tallies meshes, triangles and vertices instead of writing a file. Its descriptor has an empty
 * extension, which `Register` skips, so no lookup returns this format.
 */
#include "export/CountingExporter.h"

#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"

const ExportFormat& CountingExporter::Format() {
    static const ExportFormat format("counting", "", "", AxisConvention::LeftHandedYUp,
                                     [](const ExportOptions& o) { return std::make_unique<CountingExporter>(o); });
    static const bool registered = (ExportFormatRegistry::Register(format), true);  // left out: no extension
    (void)registered;
    return format;
}

CountingExporter::CountingExporter() : CountingExporter(ExportOptions(Format(), "", 1.0f, AxisConvention::LeftHandedYUp)) {}

CountingExporter::CountingExporter(const ExportOptions& options) : MeshExportWriter(options) {}

void CountingExporter::WriteMesh(ExportMesh mesh) {
    ++meshCount_;
    std::int64_t indices = 0;
    const ::Mesh& data = mesh.Mesh();
    for (int s = 0; s < data.subMeshCount(); ++s) indices += static_cast<std::int64_t>(data.GetTriangles(s).size());
    // Dividing the sum over all sub-meshes: 6 and 3 indices give 9 / 3 = 3 triangles. A mesh with
    // vertices but no indices adds none.
    triangleCount_ += indices / 3;
    vertexCount_ += mesh.VertexCount();
}
