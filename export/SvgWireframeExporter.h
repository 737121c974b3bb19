#pragma once
#include <memory>
#include <string>

#include "export/ProjectionExporter.h"

class ExportFormat;

namespace detail {
class TempFileOutput;
}

/// A black line drawing in an SVG 1.1 document: one `line` element per visible segment, in screen pixels
/// (y turned to count downwards from the top). Numbers in the invariant general form whatever the locale.
class SvgWireframeExporter final : public ProjectionExporter {
public:
    /// Draws what the scene's main camera sees now, crease angle 60. Throws std::runtime_error when there is
    /// no main camera.
    explicit SvgWireframeExporter(const ExportOptions& options);
    SvgWireframeExporter(const ExportOptions& options, std::shared_ptr<const ProjectionView> view,
                         double creaseAngle);
    /// Options of this format for the path, scale 1 (axes RightHandedZUp, unused by drawings).
    SvgWireframeExporter(const std::string& path, std::shared_ptr<const ProjectionView> view, double creaseAngle);
    ~SvgWireframeExporter() override;

    static const ExportFormat& Format();

protected:
    void BeginDocument() override;
    void EndDocument() override;
    void DrawLine(const Vector2& a, const Vector2& b) override;

private:
    void Flush(bool force);

    std::unique_ptr<detail::TempFileOutput> file_;
    std::string text_;
};
