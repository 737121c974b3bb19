#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "export/ExportObject.h"

class MeshExportWriter;

/// Writes the meshes of the listed objects (with their children and what markers add) to a file whose format
/// follows its extension. `Export` and `SetFilename` are the entry points for scene controls; an export runs
/// inside the call. Problems are warnings beginning with "NorvixExport: "; a refused or failed export leaves
/// no file (and an older file at the destination untouched).
class NorvixExporter final : public Behaviour {
public:
    /// A relative name is taken inside the persistent data folder; `Export` rewrites it to the full path
    /// with the format's extension, so a second export writes the same file.
    std::string DestinationFilename;
    bool GuessExportMethod = true;
    /// Format key used when guessing is off or finds nothing: stl, obj, svg or schematic.
    std::string ExportMethod = "stl";
    bool ExportEvenIfEmpty = false;
    bool OpenInFileExplorer = true;  // kept with the settings; nothing reads it
    float ExportSize = 1.0f;
    std::vector<ExportObject> ObjectsToExport;

    void Export();
    void SetFilename(std::string name) { DestinationFilename = std::move(name); }

    /// Feeds every supported entry to the writer: transforms and scene objects (and script components, by
    /// their object) through the walk, bare meshes directly. Returns the number of accepted entries.
    static std::int64_t ExportAll(MeshExportWriter& writer, std::span<const ExportObject> objects,
                                  bool warnUnsupported);
    /// True, after one warning, when exporting the objects would write no triangle.
    static bool TestIfExportIsEmpty(std::string_view prefix, std::span<const ExportObject> objects);
};
