#pragma once
#include <map>

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/cameras/SeaViewSettings.h"

struct PointerEventData;

// The map view's touch controller: one finger dragged over its child "dragPanel" pans the map
// camera by the difference of the finger's hits on the drag plane ("CameraDragLayer"); a pinch or
// the wheel zooms it.
class UIEventController final : public Behaviour, public ITouchDragPanel {
public:
    static Ref<UIEventController> inst;

    int checkFingerDown() const override { return static_cast<int>(fingers_.size()); }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnDown(const PointerEventData& e);
    void OnUp(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);

    Ref<GameObject> panel_;
    std::map<int, Vector2> fingers_;  // pressed fingers and their last screen positions
};
