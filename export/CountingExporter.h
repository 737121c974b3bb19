#pragma once
#include <cstdint>

#include "export/MeshExportWriter.h"

class ExportFormat;

/// Only counts what it is given: the emptiness test of an export runs the collection through it.
class CountingExporter final : public MeshExportWriter {
public:
    /// Own options: this format, no file, scale 1, LeftHandedYUp.
    CountingExporter();
    explicit CountingExporter(const ExportOptions& options);

    /// "counting", no extension: never registered.
    static const ExportFormat& Format();

    void WriteMesh(ExportMesh mesh) override;
    void Dispose() override {}

    std::int64_t MeshCount() const { return meshCount_; }
    std::int64_t TriangleCount() const { return triangleCount_; }
    std::int64_t VertexCount() const { return vertexCount_; }

private:
    std::int64_t meshCount_ = 0;
    std::int64_t triangleCount_ = 0;
    std::int64_t vertexCount_ = 0;
};
