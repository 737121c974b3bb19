/*
 * Runs an export from start to end: choose a format, check that there is something to write,
 * settle the path, then feed the list to a writer and dispose it. `ExportAll` serves both the
 * check and the real run, first with a counting writer and then with the format's own. The real
 * writer is created only after the check, so an export found empty creates no file. `Export` turns
 * failures of the check and of the writer into warnings.
 */
#include "export/NorvixExporter.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "export/CountingExporter.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/MeshExportWriter.h"

namespace {

std::string TypeName(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // `__cxa_demangle` returns a buffer from malloc, hence `std::free` as the deleter. If it
    // fails, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// A component of the game's own code. The engine's built-in components (renderers, cameras, colliders, mesh
// filters) are not export entries.
bool IsScriptComponent(const Component& component) {
    if (dynamic_cast<const Behaviour*>(&component) == nullptr) return false;
    return dynamic_cast<const Renderer*>(&component) == nullptr && dynamic_cast<const Camera*>(&component) == nullptr &&
           dynamic_cast<const Collider*>(&component) == nullptr;
}

// Rethrowing is how the type behind the pointer is recovered; the text is copied into the result
// while the exception is still alive.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// Returns the number of accepted entries, not of meshes: an object without a mesh, or one already
// visited, still counts. Bare meshes bypass the visited set, so a mesh listed twice is written
// twice.
std::int64_t NorvixExporter::ExportAll(MeshExportWriter& writer, std::span<const ExportObject> objects,
                                       bool warnUnsupported) {
    std::int64_t accepted = 0;
    for (const ExportObject& entry : objects) {
        Object* object = entry.object();
        // A `dynamic_cast` of null yields null, so an entry without a live object falls through to
        // the mesh test.
        if (auto* transform = dynamic_cast<Transform*>(object)) {
            ++accepted;
            writer.AddObject(transform->gameObject());
        } else if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            ++accepted;
            writer.AddObject(gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object); component && IsScriptComponent(*component)) {
            ++accepted;
            writer.AddObject(component->gameObject());
        } else if (entry.mesh()) {
            ++accepted;
            writer.WriteMesh(ExportMesh(entry.mesh()));
        } else if (warnUnsupported) {
            if (object == nullptr)
                Debug::LogWarning("NorvixExport: Not exporting null object");
            else
                Debug::LogWarning("NorvixExport: Not exporting object of type " + TypeName(*object) + " (" +
                                  object->name() + ")");
        }
    }
    return accepted;
}

bool NorvixExporter::TestIfExportIsEmpty(std::string_view prefix, std::span<const ExportObject> objects) {
    CountingExporter counter;
    std::int64_t accepted = 0;
    try {
        // Unsupported entries are reported in this pass; the real run passes false so that the
        // warnings do not appear twice.
        accepted = ExportAll(counter, objects, true);
    } catch (...) {
        counter.Dispose();
        throw;
    }
    counter.Dispose();
    // Triangles decide, not meshes: two meshes without indices give a mesh count of 2 and still
    // count as empty. `accepted` then separates a list with no usable entry from objects that have
    // no mesh.
    if (counter.TriangleCount() != 0) return false;

    std::string message(prefix);
    if (counter.MeshCount() == 0)
        message += accepted == 0 ? ": There is nothing to export." : ": There are objects to export but none has a mesh.";
    else if (counter.MeshCount() == 1)
        message += ": The selected mesh is empty.";
    else
        message += ": The selected meshes are all empty.";
    Debug::LogWarning(message);
    return true;
}

void NorvixExporter::Export() {
    if (DestinationFilename.empty()) {
        Debug::LogWarning("NorvixExport: No destination file name is set.");
        return;
    }
    // With guessing on, the path's extension wins: "car.stl" is written as STL even if
    // `ExportMethod` names another format. The method applies when guessing is off or the
    // extension is unknown.
    const ExportFormat* format = GuessExportMethod ? ExportFormatRegistry::FindByPath(DestinationFilename) : nullptr;
    if (format == nullptr) format = ExportFormatRegistry::FindByName(ExportMethod);
    if (format == nullptr) {
        Debug::LogWarning("NorvixExport: Unknown export method " + ExportFormatRegistry::PathExtension(DestinationFilename));
        return;
    }

    try {
        // No message is needed before this return, because the test has already logged why the
        // export is empty.
        if (!ExportEvenIfEmpty && TestIfExportIsEmpty("NorvixExport", ObjectsToExport)) return;
    } catch (...) {
        Debug::LogWarning("NorvixExport: Export failed: " + Describe(std::current_exception()));
        return;
    }

    // `front()` is valid because an empty name returned earlier. The field itself is rewritten, so
    // it holds the final path afterwards: "car" as STL becomes the data path + "/car.stl".
    if (DestinationFilename.front() != '/')
        DestinationFilename = Application::persistentDataPath() + "/" + DestinationFilename;
    DestinationFilename = format->EnsureExtension(DestinationFilename);

    // Writer errors end the export here, with a warning: this runs inside a control's event, which must not
    // see an exception. A writer that failed drops its partial file.
    std::unique_ptr<MeshExportWriter> writer;
    try {
        writer = format->CreateWriter(DestinationFilename, ExportSize);
        ExportAll(*writer, ObjectsToExport, false);
    } catch (...) {
        // The reason is taken before cleanup, and an error from `Dispose` is swallowed, so the
        // warning names the first failure. `writer` is null when its creation threw, which leaves
        // nothing to abandon.
        const std::string reason = Describe(std::current_exception());
        if (writer) {
            writer->Abandon();
            try {
                writer->Dispose();
            } catch (...) {
            }
        }
        Debug::LogWarning("NorvixExport: Export to " + DestinationFilename + " failed: " + reason);
        return;
    }
    // Kept apart from the block above: if this `Dispose` threw in there, the handler would call it
    // a second time.
    try {
        writer->Dispose();
    } catch (...) {
        Debug::LogWarning("NorvixExport: Export to " + DestinationFilename +
                          " failed: " + Describe(std::current_exception()));
    }
}
