#pragma once
#include <map>

#include "app/UIPointerEventRecord.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/cameras/SeaViewSettings.h"

struct PointerEventData;

// The map view's touch controller: one finger dragged over its child "dragPanel" pans the map
// camera by the difference of the finger's hits on the drag plane ("CameraDragLayer"); a pinch or
// the wheel zooms it. A finger that went down on another control over the panel does not count.
class UIEventController final : public Behaviour, public ITouchDragPanel {
public:
    static Ref<UIEventController> inst;

    // Recorded fingers that count for dragging.
    int checkFingerDown() const override;
    const std::map<int, UIPointerEventRecord>& Records() const { return records_; }
    // Set by a single finger's down on the panel, cleared by any drag, pinch or lift; a tap does
    // nothing on the map.
    bool TapCandidate() const { return tap_; }

    void onDown(const PointerEventData& e);
    void onUp(const PointerEventData& e);
    void onDrag(const PointerEventData& e);
    void onPinch(const PointerEventData& e, float value);
    void onTap(const PointerEventData&) {}

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<GameObject> panel_;
    std::map<int, UIPointerEventRecord> records_;
    bool tap_ = false;
};
