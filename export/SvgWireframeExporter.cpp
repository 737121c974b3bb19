/*
 * Builds the drawing as text in `text_` and passes it to a `TempFileOutput` in pieces of about 64
 * KiB. `BeginDocument` opens the root element and one group, `DrawLine` adds an element per
 * segment, and `EndDocument` closes both and commits, so only a complete document replaces the
 * destination. `file_` doubles as the state: once it is null, nothing more is written.
 */
#include "export/SvgWireframeExporter.h"

#include <stdexcept>

#include "engine/math/FloatText.h"
#include "engine/render/Camera.h"
#include "export/CameraProjectionView.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/detail/TempFileOutput.h"

namespace {

constexpr std::size_t kFlushAt = 1 << 16;

std::shared_ptr<const ProjectionView> MainCameraView() {
    Camera* camera = Camera::main();
    if (camera == nullptr) throw std::runtime_error("NorvixExport: There is no main camera to draw the SVG from.");
    return std::make_shared<CameraProjectionView>(*camera);
}

}  // namespace

const ExportFormat& SvgWireframeExporter::Format() {
    static const ExportFormat format("Wireframe SVG", "svg", "image/svg+xml", AxisConvention::RightHandedZUp,
                                     [](const ExportOptions& o) { return std::make_unique<SvgWireframeExporter>(o); });
    // Runs once, on the first call, after `format` is built. `format` is static too, so a
    // reference to it outlives the call.
    static const bool registered = (ExportFormatRegistry::Register(format), true);
    (void)registered;
    return format;
}

// The view is made before the target constructor starts, so a missing main camera throws while no
// temporary file exists.
SvgWireframeExporter::SvgWireframeExporter(const ExportOptions& options)
    : SvgWireframeExporter(options, MainCameraView(), 60.0) {}

SvgWireframeExporter::SvgWireframeExporter(const ExportOptions& options, std::shared_ptr<const ProjectionView> view,
                                           double creaseAngle)
    : ProjectionExporter(options, std::move(view), creaseAngle),
      file_(std::make_unique<detail::TempFileOutput>(options.FileName())) {}

SvgWireframeExporter::SvgWireframeExporter(const std::string& path, std::shared_ptr<const ProjectionView> view,
                                           double creaseAngle)
    : SvgWireframeExporter(ExportOptions(Format(), path, 1.0f), std::move(view), creaseAngle) {}

SvgWireframeExporter::~SvgWireframeExporter() = default;  // an unfinished file is dropped

void SvgWireframeExporter::BeginDocument() {
    text_ += "<svg version=\"1.1\"\n     width=\"";
    FloatText::AppendGeneral(text_, View().Width());
    text_ += "px\" height=\"";
    FloatText::AppendGeneral(text_, View().Height());
    text_ +=
        "px\"\n"
        "    baseProfile=\"full\"\n"
        "     xmlns=\"http://www.w3.org/2000/svg\"\n"
        "     xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
        "     xmlns:ev=\"http://www.w3.org/2001/xml-events\">\n"
        "<g stroke=\"black\" stroke-width=\"1\">\n";
}

void SvgWireframeExporter::DrawLine(const Vector2& a, const Vector2& b) {
    const float h = View().Height();
    text_ += "<line x1=\"";
    FloatText::AppendGeneral(text_, a.x);
    text_ += "\" y1=\"";
    // With a height of 600, a point at y 150 is written as 450.
    FloatText::AppendGeneral(text_, h - a.y);
    text_ += "\" x2=\"";
    FloatText::AppendGeneral(text_, b.x);
    text_ += "\" y2=\"";
    FloatText::AppendGeneral(text_, h - b.y);
    text_ += "\"/>\n";
    Flush(false);
}

void SvgWireframeExporter::EndDocument() {
    if (!file_) return;
    // Releasing the output without `Commit` removes the temporary file and leaves an older drawing
    // in place.
    if (abandoned()) {
        file_.reset();
        return;
    }
    text_ += "</g></svg>\n";
    Flush(true);
    // `file_` is emptied before `Commit`, which may throw, so a repeated call returns at the top.
    // The last `Flush` has to come first because it needs `file_`.
    auto file = std::move(file_);
    file->Commit();
}

void SvgWireframeExporter::Flush(bool force) {
    if (!file_ || text_.empty() || (!force && text_.size() < kFlushAt)) return;
    file_->stream().write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
}
