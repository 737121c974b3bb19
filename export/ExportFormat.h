#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "export/ExportOptions.h"

class MeshExportWriter;

/// Makes a new writer of one format; the caller owns it and disposes it.
using WriterFactory = std::function<std::unique_ptr<MeshExportWriter>(const ExportOptions&)>;

/// Describes one file format: one instance per writer class, living for the whole process.
class ExportFormat {
public:
    ExportFormat(std::string name, std::string extension, std::string mimeType, AxisConvention defaultAxes,
                 WriterFactory factory);
    ExportFormat(const ExportFormat&) = delete;
    ExportFormat& operator=(const ExportFormat&) = delete;

    const std::string& Name() const { return name_; }
    /// Lower case, without the dot; empty for a format that is not registered.
    const std::string& Extension() const { return extension_; }
    const std::string& MimeType() const { return mimeType_; }
    AxisConvention DefaultAxes() const { return defaultAxes_; }

    ExportOptions CreateOptions(std::string path, float scale) const;
    /// May throw what the writer's constructor throws (a file that cannot be created).
    std::unique_ptr<MeshExportWriter> CreateWriter(std::string path, float scale) const;
    std::unique_ptr<MeshExportWriter> CreateWriter(const ExportOptions& options) const;
    /// The path itself when it already ends in this format's extension (any case, leading dots ignored) or
    /// the format has none; otherwise path + "." + extension. So car.txt becomes car.txt.obj, Car.OBJ stays.
    std::string EnsureExtension(const std::string& path) const;

private:
    std::string name_;
    std::string extension_;
    std::string mimeType_;
    AxisConvention defaultAxes_;
    WriterFactory factory_;
};
