#pragma once
#include "engine/scene/Behaviour.h"
#include "player/cameras/SeaViewSettings.h"

// The sea-view setup on the scene object "SeaManager": where the map camera looks from and how far
// it may pan and zoom. In a scene with the sea interface ("SeaUICanvas") it puts the map camera on
// the main camera when it starts.
class ProjManager final : public Behaviour, public ISeaViewSetup, public SeaViewSettings {
public:
    const SeaViewSettings& seaView() const override { return *this; }
    void Start() override;
};
