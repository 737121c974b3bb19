#pragma once
#include <cstddef>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class Mesh;

/// One entry of an export list: a scene object, a transform, a component or a bare mesh. Scene entries are
/// held weakly; an entry whose object was destroyed reads as null.
class ExportObject {
public:
    ExportObject() = default;
    ExportObject(std::nullptr_t) {}
    ExportObject(Object* object) : object_(object) {}
    ExportObject(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

    /// nullptr for a mesh entry, a null entry or a destroyed object.
    Object* object() const { return object_.get(); }
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

private:
    Ref<Object> object_;
    std::shared_ptr<const Mesh> mesh_;
};
