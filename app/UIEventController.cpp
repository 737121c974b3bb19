#include "app/UIEventController.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiEvents.h"
#include "player/PlayerLayers.h"
#include "player/cameras/CameraController.h"
#include "player/touch/EventListener.h"

Ref<UIEventController> UIEventController::inst;

void UIEventController::Awake() {
    inst = this;
    ITouchDragPanel::Install(this, this);
    Transform* panel = transform()->Find("dragPanel");
    if (!panel) return;
    panel_ = panel->gameObject();
    EventListener::AddDown(panel, [this](const PointerEventData& e) { OnDown(e); });
    EventListener::AddUp(panel, [this](const PointerEventData& e) { OnUp(e); });
    EventListener::AddDrag(panel, [this](const PointerEventData& e) { OnDrag(e); });
    EventListener::AddPinch(panel, [](const PointerEventData&, float pinch) {
        if (CameraController* camera = CameraController::inst.get()) camera->pinchMove(pinch);
    });
}

void UIEventController::OnDestroy() {
    if (inst.get() == this) inst = nullptr;
    if (ITouchDragPanel::Current() == this) ITouchDragPanel::Install(nullptr, nullptr);
}

void UIEventController::OnDown(const PointerEventData& e) {
    // A finger that lands on another control (a button over the map) is not a map drag.
    const GameObject* over = UiEvents::RaycastAt(e.position);
    if (over && over != panel_.get()) return;
    fingers_[e.pointerId] = e.position;
}

void UIEventController::OnUp(const PointerEventData& e) { fingers_.erase(e.pointerId); }

void UIEventController::OnDrag(const PointerEventData& e) {
    const auto finger = fingers_.find(e.pointerId);
    if (finger == fingers_.end()) return;
    finger->second = e.position;
    if (Input::touchCount() > 2 || fingers_.size() != 1 || e.delta == Vector2::zero) return;
    const Camera* cam = Camera::main();
    CameraController* map = CameraController::inst.get();
    if (!cam || !map) return;
    const int mask = 1 << PlayerLayers::Of(PlayerLayers::CameraDragLayer);
    RaycastHit now, before;
    const Vector2 previous = e.position - e.delta;
    if (Physics::Raycast(cam->ScreenPointToRay({e.position.x, e.position.y, 0}), now, Mathf::Infinity, mask) &&
        Physics::Raycast(cam->ScreenPointToRay({previous.x, previous.y, 0}), before, Mathf::Infinity, mask)) {
        const Vector3 d = now.point - before.point;
        map->dragMove(d.x, d.z, 0.1f);
    }
}
