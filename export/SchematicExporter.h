#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/OctreeNode.h"
#include "export/MeshExportWriter.h"

class ExportFormat;

/// Turns every triangle into filled cells of edge 1 in export space (so one cell per 1/Scale world units),
/// gathers them in a sparse octree covering -32768..32768 on each axis, and on `Dispose` writes the filled
/// cells' bounding box as a dense schematic grid, one block per cell.
///
/// Models past the limits are refused with a "NorvixExport: " warning and no file: an octree of more than
/// `kMaxOctreeNodes` nodes, or a grid of more than `kMaxCells` cells or more than 32767 along an axis.
class SchematicExporter final : public MeshExportWriter {
public:
    static constexpr double VoxelSize = 1.0;
    static constexpr std::uint16_t AirBlock = 0;
    static constexpr std::uint16_t SolidBlock = 354;  // block id 98, data value 1
    static constexpr std::uint64_t kMaxCells = 512ull * 512ull * 512ull;
    static constexpr std::uint64_t kMaxOctreeNodes = 1ull << 23;  // 32 bytes each: at most 256 MB

    /// Filled cells as a dense grid; cell (x, y, z) at index x + Width * (z + Length * y).
    class VoxelGrid {
    public:
        /// Width, Height and Length are 0 for a tree without filled cells.
        explicit VoxelGrid(const OctreeNode<bool>& root);

        std::int16_t Width = 0, Height = 0, Length = 0;
        std::vector<std::uint8_t> Cells;

        /// Sizes that the grid would need (64-bit, unclamped), measured before anything is allocated.
        struct Extent {
            std::int64_t width = 0, height = 0, length = 0;
            std::uint64_t cells() const {
                return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                       static_cast<std::uint64_t>(length);
            }
        };
        static Extent Measure(const OctreeNode<bool>& root);

        std::uint16_t BlockValueAt(std::int16_t x, std::int16_t y, std::int16_t z) const;
        void Write(const std::string& path) const;
        static std::int16_t ClampToShort(double v);

    private:
        VoxelGrid() = default;
        friend class SchematicExporter;
    };

    explicit SchematicExporter(const ExportOptions& options);
    SchematicExporter(const std::string& fileName, float scale);

    static const ExportFormat& Format();

    void WriteMesh(ExportMesh mesh) override;
    /// Writes the file (nothing when abandoned or refused).
    void Dispose() override;

    const OctreeNode<bool>& Octree() const { return octree_; }
    /// True once the model was refused for its size.
    bool refused() const { return refused_; }

private:
    OctreeNode<bool> octree_;
    OctreeGrowth growth_{1, kMaxOctreeNodes};
    bool refused_ = false;
    bool disposed_ = false;
};
