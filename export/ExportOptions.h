#pragma once
#include <cstdint>
#include <string>

class ExportFormat;

/// Settings of one writer: the format that made them, the full destination path ("" for no file), the factor
/// applied to transformed positions and the axis convention of the written coordinates.
class ExportOptions {
public:
    /// The engine's own space is LeftHandedYUp (x right, y up, z forward).
    enum class AxisConvention : std::int32_t {
        LeftHandedYUp = 0,
        RightHandedYUp = 1,
        RightHandedZUp = 2,
    };

    /// Axes from the format's `DefaultAxes`.
    ExportOptions(const ExportFormat& format, std::string fileName, float scale);
    ExportOptions(const ExportFormat& format, std::string fileName, float scale, AxisConvention axes);

    const ExportFormat& Format() const { return *format_; }
    const std::string& FileName() const { return fileName_; }
    float Scale() const { return scale_; }
    AxisConvention Axes() const { return axes_; }

private:
    const ExportFormat* format_;
    std::string fileName_;
    float scale_;
    AxisConvention axes_;
};

using AxisConvention = ExportOptions::AxisConvention;
