/*
 * Turns pointer events from the drag panel into camera pans and zooms. Each finger's down stores a
 * record under its pointer id, drags and pinches move that record's position, and the up removes
 * it. A pan needs the previous position from the record, so a drag without an earlier down is
 * ignored. The listeners capture this object and are taken off again when it is destroyed.
 */
#include "app/UIEventController.h"

#include "app/UIPointerRaycaster.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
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
    EventListener::AddDown(panel, [this](const PointerEventData& e) { onDown(e); });
    EventListener::AddUp(panel, [this](const PointerEventData& e) { onUp(e); });
    EventListener::AddDrag(panel, [this](const PointerEventData& e) { onDrag(e); });
    EventListener::AddPinch(panel, [this](const PointerEventData& e, float value) { onPinch(e, value); });
}

void UIEventController::OnDestroy() {
    // The listeners hold a raw pointer to this controller, so they must come off a panel that
    // outlives it.
    if (GameObject* panel = panel_.get()) {
        EventListener::RemoveDown(panel);
        EventListener::RemoveUp(panel);
        EventListener::RemoveDrag(panel);
        EventListener::RemovePinch(panel);
    }
    // Cleared only while they still point here, so destroying an old controller doesn't unregister
    // a newer one.
    if (inst.get() == this) inst = nullptr;
    if (ITouchDragPanel::Current() == this) ITouchDragPanel::Install(nullptr, nullptr);
}

int UIEventController::checkFingerDown() const {
    int n = 0;
    for (const auto& [id, record] : records_) n += record.Pressed ? 1 : 0;
    return n;
}

void UIEventController::onDown(const PointerEventData& e) {
    UIPointerEventRecord record;
    record.Position = {e.position.x, e.position.y, 0};
    record.PointerId = e.pointerId;
    // A finger that lands on a button over the map is that button's, not a map drag.
    if (UIPointerRaycaster::IsOverOtherUI(panel_.get(), e)) record.Pressed = false;
    else if (UIPointerRaycaster::TouchCount() < 2) tap_ = true;
    // Stored even when the finger doesn't count, so its later events find a record but it never
    // pans.
    records_[e.pointerId] = record;
}

void UIEventController::onUp(const PointerEventData& e) {
    tap_ = false;
    records_.erase(e.pointerId);
}

void UIEventController::onDrag(const PointerEventData& e) {
    const auto found = records_.find(e.pointerId);
    if (found == records_.end()) return;
    tap_ = false;
    const Vector3 before = found->second.Position;
    const Vector3 now(e.position.x, e.position.y, 0);
    // Updated before the checks below, so movement during a two-finger gesture isn't made up for
    // by a jump later. A finger that goes from x 100 to 300 meanwhile pans on from 300.
    found->second.Position = now;
    if (Input::touchCount() > 2 || checkFingerDown() != 1 || e.delta == Vector2::zero) return;
    const Camera* cam = Camera::main();
    CameraController* map = CameraController::inst.get();
    if (!cam || !map) return;
    const int mask = 1 << PlayerLayers::Of(PlayerLayers::CameraDragLayer);
    RaycastHit hitNow, hitBefore;
    // Both rays must hit the drag layer; a single miss leaves no distance to pan by.
    if (!Physics::Raycast(cam->ScreenPointToRay(now), hitNow, Mathf::Infinity, mask)) return;
    if (!Physics::Raycast(cam->ScreenPointToRay(before), hitBefore, Mathf::Infinity, mask)) return;
    const Vector3 d = hitNow.point - hitBefore.point;
    map->dragMove(d.x, d.z, 0.1f);
}

void UIEventController::onPinch(const PointerEventData& e, float value) {
    tap_ = false;
    if (CameraController* camera = CameraController::inst.get()) camera->pinchMove(value);
    // Looked up with find, because indexing would add a record for an unknown pointer, and a new
    // record counts as pressed.
    if (const auto found = records_.find(e.pointerId); found != records_.end())
        found->second.Position = {e.position.x, e.position.y, 0};
}
