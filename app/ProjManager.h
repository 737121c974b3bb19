#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/cameras/SeaViewSettings.h"

// The sea-view setup on the scene object "SeaManager": where the map camera looks from, how far it
// may pan and zoom, and how many rings of sea tiles lie around the look point. In a scene with the
// sea interface ("SeaUICanvas") it puts the map camera on the main camera when it starts.
class ProjManager final : public Behaviour, public ISeaViewSetup, public SeaViewSettings {
public:
    static Ref<ProjManager> inst;  // the live setup

    int SeaLoadExtNum = 1;
    bool UseMapCamera = true;  // cleared when the scene has no sea interface

    const SeaViewSettings& seaView() const override { return *this; }
    // Adds the map camera controller to the main camera's object (once).
    void AddMapCamera();
    // Hands the look point and ring count to the SeaLoadManager on this object.
    void ApplySeaSettings();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
