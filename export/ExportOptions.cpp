/*
 * Fills in a writer's settings, taking the axes from the format when none are given; only a
 * pointer to the format is kept.
 */
#include "export/ExportOptions.h"

#include "export/ExportFormat.h"

ExportOptions::ExportOptions(const ExportFormat& format, std::string fileName, float scale)
    : ExportOptions(format, std::move(fileName), scale, format.DefaultAxes()) {}

ExportOptions::ExportOptions(const ExportFormat& format, std::string fileName, float scale, AxisConvention axes)
    : format_(&format), fileName_(std::move(fileName)), scale_(scale), axes_(axes) {}
