#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

/// Steers what the export collects from the object it sits on: its own meshes (`Self`, only from enabled
/// renderers when `RequireRenderer`), its children, and other objects to visit as well. With several markers
/// on one object the last one's switches decide; every marker's `OtherObjects` are queued.
class NorvixExportMarker final : public Behaviour {
public:
    bool RequireRenderer = true;
    bool Self = true;
    bool Children = true;
    std::vector<Ref<GameObject>> OtherObjects;
};
