/*
 * Turns a path and scale into options, and options into a writer through the stored factory. The
 * options point back to this format, so it must outlive them.
 */
#include "export/ExportFormat.h"

#include "export/ExportFormatRegistry.h"
#include "export/MeshExportWriter.h"

ExportFormat::ExportFormat(std::string name, std::string extension, std::string mimeType, AxisConvention defaultAxes,
                           WriterFactory factory)
    : name_(std::move(name)),
      extension_(std::move(extension)),
      mimeType_(std::move(mimeType)),
      defaultAxes_(defaultAxes),
      factory_(std::move(factory)) {}

ExportOptions ExportFormat::CreateOptions(std::string path, float scale) const {
    return ExportOptions(*this, std::move(path), scale, defaultAxes_);
}

std::unique_ptr<MeshExportWriter> ExportFormat::CreateWriter(std::string path, float scale) const {
    return CreateWriter(CreateOptions(std::move(path), scale));
}

std::unique_ptr<MeshExportWriter> ExportFormat::CreateWriter(const ExportOptions& options) const {
    return factory_(options);
}

std::string ExportFormat::EnsureExtension(const std::string& path) const {
    // The key is lower-cased, so the stored extension must be lower case to match. With "stl",
    // "a.STL" stays as it is and "a" becomes "a.stl".
    if (extension_.empty() || ExportFormatRegistry::ExtensionKey(path) == extension_) return path;
    return path + "." + extension_;
}
