/*
 * Looks up export formats by extension in one process-wide table. Each lookup first touches the
 * writer classes' descriptors, whose creation calls back into `Register`, and then searches with a
 * lower-cased key. The table holds plain pointers, so a registered descriptor must never be
 * destroyed while lookups can still run.
 */
#include "export/ExportFormatRegistry.h"

#include <stdexcept>

#include "export/CountingExporter.h"
#include "export/ExportFormat.h"
#include "export/ObjExporter.h"
#include "export/SchematicExporter.h"
#include "export/StlExporter.h"
#include "export/SvgWireframeExporter.h"

namespace {

// A function-local static, so the table exists by the first registration, whatever triggers it.
std::map<std::string, const ExportFormat*>& Table() {
    static std::map<std::string, const ExportFormat*> formats;
    return formats;
}

// Each writer class registers its descriptor when the descriptor is first made; touching them all here
// makes sure every one is listed before a lookup answers.
void EnsureRegistered() {
    static const bool done = [] {
        (void)ObjExporter::Format();
        (void)StlExporter::Format();
        (void)SvgWireframeExporter::Format();
        (void)SchematicExporter::Format();
        (void)CountingExporter::Format();
        return true;
    }();
    (void)done;
}

}  // namespace

// Must not call `EnsureRegistered`: it can run inside that function's static initialiser, and
// re-entering that on the same thread is undefined behaviour.
void ExportFormatRegistry::Register(const ExportFormat& format) {
    if (format.Extension().empty()) return;
    const auto [it, added] = Table().emplace(ToLower(format.Extension()), &format);
    if (!added) throw std::logic_error("NorvixExport: a format is already registered for " + it->first);
}

const ExportFormat* ExportFormatRegistry::FindByName(std::string_view name) {
    EnsureRegistered();
    const auto it = Table().find(ToLower(name));
    return it == Table().end() ? nullptr : it->second;
}

const ExportFormat* ExportFormatRegistry::FindByPath(std::string_view path) { return FindByName(ExtensionKey(path)); }

const std::map<std::string, const ExportFormat*>& ExportFormatRegistry::Formats() {
    EnsureRegistered();
    return Table();
}

// The directory part is cut off first, so "a.b/car" gives "". "car.tar.gz" gives ".gz", and "car."
// gives "" because nothing follows the dot.
std::string ExportFormatRegistry::PathExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
    return std::string(name.substr(dot));
}

std::string ExportFormatRegistry::ExtensionKey(std::string_view path) {
    const std::string ext = PathExtension(path);
    const std::size_t first = ext.find_first_not_of('.');
    return first == std::string::npos ? std::string() : ToLower(std::string_view(ext).substr(first));
}

std::string ExportFormatRegistry::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Changes ASCII letters only, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
