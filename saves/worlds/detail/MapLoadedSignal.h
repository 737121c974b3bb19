#pragma once

#include "core/EventBus.h"
#include "engine/scene/Behaviour.h"

namespace detail {

// Announces "MapLoaded" once the map's objects have woken (the ground Root is handed over in Awake).
class MapLoadedSignal final : public Behaviour {
public:
    void Start() override { EventBus::DispatchEvent("MapLoaded"); }
};

}  // namespace detail
