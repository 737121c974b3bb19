/*
 * Collects triangles as filled cells in an octree and writes them as one block grid at the end.
 * WriteMesh only adds to the octree; Dispose measures the filled cells, checks the size and only
 * then builds and writes the dense grid. Both the measuring and the filling walk the same leaves,
 * so they agree on the bounding box. Once refused_ is set, later meshes are ignored and no file is
 * written.
 */
#include "export/SchematicExporter.h"

#include <cmath>
#include <limits>

#include "core/util/ExportStack.h"
#include "engine/platform/Debug.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/SchematicWriter.h"

namespace {

// Calls visit(cell) for every leaf holding true.
template <class Visit>
void ForEachFilledCell(const OctreeNode<bool>& root, Visit visit) {
    // An explicit stack replaces recursion. Leaves come out in no useful order, so visitors must
    // not depend on it; the ones here only take minima and maxima or set cells.
    ExportStack<const OctreeNode<bool>*> work;
    work.Push(&root);
    while (!work.IsEmpty()) {
        const OctreeNode<bool>* node = work.Pop();
        // A node with children is only passed through: its own value is ignored.
        if (const auto* children = node->Children()) {
            for (const auto& child : *children) work.Push(&child);
        } else if (node->Value()) {
            visit(*node);
        }
    }
}

// Starts inside out, with lo at the largest float and hi at the lowest, so the first cell replaces
// both. lo must stay declared before hi, which is initialised from it.
struct Box {
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector3 hi = -lo;
    bool any = false;
};

Box FilledBounds(const OctreeNode<bool>& root) {
    Box box;
    ForEachFilledCell(root, [&](const OctreeNode<bool>& cell) {
        box.lo = Vector3::Min(box.lo, cell.Min());
        box.hi = Vector3::Max(box.hi, cell.Max());
        box.any = true;
    });
    return box;
}

// Counts whole cells between two bounds, without the 16-bit clamp, so that an oversized model
// shows its real size: 20000 and -20000 give 40000.
std::int64_t Span(float hi, float lo) {
    return static_cast<std::int64_t>(std::trunc(std::max(0.0, static_cast<double>(hi) - lo)));
}

}  // namespace

const ExportFormat& SchematicExporter::Format() {
    static const ExportFormat format("Minecraft Schematic", "schematic", "application/mcschematic",
                                     AxisConvention::RightHandedYUp,
                                     [](const ExportOptions& o) { return std::make_unique<SchematicExporter>(o); });
    // A static local is initialised once, so the format is registered on the first call and not
    // again.
    static const bool registered = (ExportFormatRegistry::Register(format), true);
    (void)registered;
    return format;
}

// 65536 halved sixteen times is 1, so cells of VoxelSize fall on whole coordinates.
SchematicExporter::SchematicExporter(const ExportOptions& options)
    : MeshExportWriter(options), octree_({-32768.0f, -32768.0f, -32768.0f}, 65536.0f, false) {}

SchematicExporter::SchematicExporter(const std::string& fileName, float scale)
    : SchematicExporter(ExportOptions(Format(), fileName, scale)) {}

void SchematicExporter::WriteMesh(ExportMesh mesh) {
    if (refused_) return;
    const std::vector<int> indices = mesh.Triangles();
    const std::vector<Vector3>& vertices = mesh.Vertices();
    for (std::size_t t = 0; t < indices.size() / 3; ++t) {
        Vector3 p[3];
        for (std::size_t k = 0; k < 3; ++k)
            p[k] = TransformVertex(mesh.Matrix(), vertices.at(static_cast<std::size_t>(indices[3 * t + k])));
        // growth_ is a member, so the node limit covers all meshes of the export together and not
        // each one alone. A false result ends the export for good.
        if (!octree_.InsertTriangle(p[0], p[1], p[2], VoxelSize, false, true, &growth_)) {
            refused_ = true;
            Debug::LogWarning("NorvixExport: The model needs more than " + std::to_string(kMaxOctreeNodes) +
                              " octree nodes as a schematic; nothing is written. Export it at a smaller size.");
            return;
        }
    }
}

void SchematicExporter::Dispose() {
    if (disposed_) return;
    // Set first, so a second call neither writes nor warns again.
    disposed_ = true;
    if (abandoned() || refused_) return;
    // Measured before the grid exists, because the constructor allocates a byte per cell at once.
    const VoxelGrid::Extent extent = VoxelGrid::Measure(octree_);
    // The cell limit is 134,217,728: 1000 x 1000 x 100 passes, while 1000 x 1000 x 200 is refused
    // although each axis fits.
    if (extent.width > 32767 || extent.height > 32767 || extent.length > 32767 || extent.cells() > kMaxCells) {
        refused_ = true;
        Debug::LogWarning("NorvixExport: The schematic would be " + std::to_string(extent.width) + " x " +
                          std::to_string(extent.height) + " x " + std::to_string(extent.length) +
                          " cells, more than the limit of " + std::to_string(kMaxCells) +
                          " (at most 32767 along an axis); nothing is written. Export it at a smaller size.");
        return;
    }
    VoxelGrid(octree_).Write(Options().FileName());
}

SchematicExporter::VoxelGrid::Extent SchematicExporter::VoxelGrid::Measure(const OctreeNode<bool>& root) {
    const Box box = FilledBounds(root);
    // Without filled cells the untouched inside-out box has no meaning. The zero extent passes the
    // limits in Dispose, so an empty model still gives a file of size 0 x 0 x 0.
    if (!box.any) return {};
    return {Span(box.hi.x, box.lo.x), Span(box.hi.y, box.lo.y), Span(box.hi.z, box.lo.z)};
}

SchematicExporter::VoxelGrid::VoxelGrid(const OctreeNode<bool>& root) {
    const Box box = FilledBounds(root);
    if (!box.any) return;
    Width = ClampToShort(static_cast<double>(box.hi.x) - box.lo.x);
    Height = ClampToShort(static_cast<double>(box.hi.y) - box.lo.y);
    Length = ClampToShort(static_cast<double>(box.hi.z) - box.lo.z);
    Cells.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Length) * static_cast<std::size_t>(Height),
                 0);
    ForEachFilledCell(root, [&](const OctreeNode<bool>& cell) {
        // Offsets are taken from the box's lower corner, so negative coordinates start at 0 too:
        // with the box at x = -3, a cell at x = -1 lands in column 2.
        const std::int64_t x = ClampToShort(static_cast<double>(cell.Min().x) - box.lo.x);
        const std::int64_t y = ClampToShort(static_cast<double>(cell.Min().y) - box.lo.y);
        const std::int64_t z = ClampToShort(static_cast<double>(cell.Min().z) - box.lo.z);
        // Cells past a clamped extent do not fit; they are skipped rather than written out of bounds.
        if (x < Width && y < Height && z < Length)
            Cells[static_cast<std::size_t>(x + std::int64_t{Width} * (z + std::int64_t{Length} * y))] = 1;
    });
}

// The index must match the one used in the constructor. With Width 4 and Length 3, cell (1, 2, 1)
// is at 1 + 4 * (1 + 3 * 2) = 29. The lookup is unchecked, so coordinates must lie inside the
// grid.
std::uint16_t SchematicExporter::VoxelGrid::BlockValueAt(std::int16_t x, std::int16_t y, std::int16_t z) const {
    const std::int64_t at = x + std::int64_t{Width} * (z + std::int64_t{Length} * y);
    return Cells[static_cast<std::size_t>(at)] != 0 ? SolidBlock : AirBlock;
}

void SchematicExporter::VoxelGrid::Write(const std::string& path) const {
    SchematicWriter::Write(path, Width, Height, Length,
                           [this](std::int16_t x, std::int16_t y, std::int16_t z) { return BlockValueAt(x, y, z); });
}

std::int16_t SchematicExporter::VoxelGrid::ClampToShort(double v) {
    // NaN would pass through both min and max below, and converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    v = std::min(v, 32767.0);
    v = std::max(v, 0.0);
    // Drops the fraction after clamping: 12.9 gives 12, -4 gives 0 and 40000 gives 32767.
    return static_cast<std::int16_t>(std::trunc(v));
}
