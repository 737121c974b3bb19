#pragma once
#include <array>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "export/ExportMesh.h"
#include "export/ExportOptions.h"

class GameObject;

/// Base of every export format. It walks scene objects (markers, children, a visited set), hands every mesh
/// they render to the derived writer as an `ExportMesh`, and converts coordinates into the options' axis
/// convention. A writer serves one export: made by its format's factory, fed, then disposed once.
///
/// A failed export calls `Abandon` before `Dispose`: a writer that owns files then drops them instead of
/// completing them, so no half-written file is left behind.
class MeshExportWriter {
public:
    explicit MeshExportWriter(ExportOptions options);
    MeshExportWriter(const MeshExportWriter&) = delete;
    MeshExportWriter& operator=(const MeshExportWriter&) = delete;
    virtual ~MeshExportWriter();

    /// Writes one mesh; called for every mesh the walk finds and every bare mesh of the export list.
    virtual void WriteMesh(ExportMesh mesh) = 0;
    /// Finishes the output (endings, flush, close, or drop when abandoned). Called once, last.
    virtual void Dispose() = 0;

    /// Visits the object and everything reachable from it; its meshes are written when this returns.
    void AddObject(GameObject* object);
    /// Queues all objects in order, then visits (so the last is visited first).
    void AddObjects(std::span<GameObject* const> objects);

    /// Marks the export as failed; `Dispose` then leaves no file.
    void Abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

    const ExportOptions& Options() const { return options_; }

protected:
    // Inline: the writers call these per vertex and per triangle.
    /// The matrix applied to the point (with the divide by w), times the scale, then the axis mapping.
    Vector3 TransformVertex(const Matrix4x4& m, const Vector3& v) const {
        return MapAxes(m.MultiplyPoint(v) * options_.Scale());
    }
    /// The matrix's 3x3 part applied and normalised (no scale), then the axis mapping.
    Vector3 TransformDirection(const Matrix4x4& m, const Vector3& n) const {
        return MapAxes(m.MultiplyVector(n).normalized());
    }
    /// Triangle t of the index list, its winding reversed for every convention but LeftHandedYUp.
    void RemapTriangles(std::span<const int> indices, std::size_t t, std::array<int, 3>& out3) const {
        const int a = indices[3 * t], b = indices[3 * t + 1], c = indices[3 * t + 2];
        if (options_.Axes() == AxisConvention::LeftHandedYUp)
            out3 = {a, b, c};
        else
            out3 = {a, c, b};
    }
    // Both right-handed conventions are reflections of engine space (determinant -1), so the model keeps its
    // shape and sides; `RemapTriangles` reverses the winding to match, which keeps faces pointing outward.
    Vector3 MapAxes(const Vector3& v) const {
        switch (options_.Axes()) {
            case AxisConvention::LeftHandedYUp: return v;
            case AxisConvention::RightHandedYUp: return {v.x, v.y, -v.z};
            case AxisConvention::RightHandedZUp:
            default: return {v.x, v.z, v.y};
        }
    }

private:
    void ProcessPending();
    void AddFilterMesh(GameObject& object, bool requireRenderer);
    void AddSkinnedMesh(GameObject& object, bool requireRenderer);

    ExportOptions options_;
    std::vector<GameObject*> pending_;  // one call's work list; objects cannot die during it
    std::unordered_set<int> visited_;   // instance ids, for the writer's whole life
    bool abandoned_ = false;
};
