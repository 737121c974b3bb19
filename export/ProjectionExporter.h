#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "export/MeshExportWriter.h"
#include "export/ProjectionView.h"

/// Base of the writers that draw meshes as 2D lines. For each mesh it welds vertices by local position,
/// finds the edges worth drawing (outlines: one face; silhouettes: one face towards the eye and one away;
/// creases: faces at `CreaseAngle` degrees or more; edges of three or more faces), clips each against the
/// view's planes, projects it and hands it to `DrawLine`. Edges are keyed by 64-bit vertex pairs, so meshes of
/// any size are drawn correctly.
class ProjectionExporter : public MeshExportWriter {
public:
    ProjectionExporter(const ExportOptions& options, std::shared_ptr<const ProjectionView> view, double creaseAngle);

    void WriteMesh(ExportMesh mesh) override;
    /// Starts the document if no mesh did, then ends it.
    void Dispose() override;

    std::uint64_t LineCount() const { return lineCount_; }
    const ProjectionView& View() const { return *view_; }
    double CreaseAngle() const { return creaseAngle_; }

    /// dot(p - o, d) > 0: points on the plane are not in front.
    static bool IsInFront(const Vector3& p, const Ray& plane);
    /// Segment parameter where a..b crosses the plane; +infinity when parallel.
    static float PlaneCrossing(const Vector3& a, const Vector3& b, const Ray& plane);
    static void ClipToPlane(const Vector3& a, const Vector3& b, const Ray& plane, float& tmin, float& tmax);

protected:
    virtual void BeginDocument() = 0;
    virtual void EndDocument() = 0;
    virtual void DrawLine(const Vector2& a, const Vector2& b) = 0;

    /// Clips the world segment against every plane, then draws what is left.
    void DrawSegment(const Vector3& a, const Vector3& b);

private:
    std::shared_ptr<const ProjectionView> view_;
    double creaseAngle_ = 60.0;
    std::uint64_t lineCount_ = 0;
    bool started_ = false;
    bool ended_ = false;
};
