/*
 * Finds the connection point in front of the view and turns taps into joins and partings through
 * ConnectionRules. UpdateHover writes HoveredConnection, which OnTap and ToggleBearing then read,
 * so both act on the last hover pass instead of casting again. A first tap stores the point's
 * transform in SelectedPoint and sets IsSelecting; a second one asks the rules, runs the action
 * and dispatches an event with both GUID texts.
 */
#include "blocks/connections/ConnectTool.h"

#include <string>

#include "app/services/AnalyticsService.h"
#include "blocks/connections/ConnectionRules.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/BearingChangedEventArgs.h"
#include "core/events/TwoStringEventArgs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Debug.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

GameObject* ConnectTool::Cast(const Vector3& origin, const Vector3& direction) const {
    if (CastRay) return CastRay(origin, direction, kReach, ConnectionLayerMask);
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, kReach, ConnectionLayerMask)) return nullptr;
    const Collider* collider = hit.collider();
    return collider ? collider->gameObject() : nullptr;
}

void ConnectTool::ShowPreview(bool shown) {
    if (LineRenderer* line = PreviewLine.get()) line->SetEnabled(shown);
}

// The preview line is placed before the new ray is cast, so its far end follows the point found by
// the previous call; with nothing hovered it ends one unit in front of the view.
void ConnectTool::UpdateHover() {
    const Transform* view = ViewTransform.get();
    if (IsSelecting) {
        const Transform* selected = SelectedPoint.get();
        // The selected point can vanish between the two taps; the selection then ends here and the
        // next tap starts a new one.
        if (!selected) {
            IsSelecting = false;
            ShowPreview(false);
        } else if (LineRenderer* line = PreviewLine.get()) {
            if (line->positionCount() < 2) line->SetPositionCount(2);
            line->SetPosition(0, selected->position());
            if (const Connection* hovered = HoveredConnection.get())
                line->SetPosition(1, hovered->transform()->position());
            else if (view)
                line->SetPosition(1, view->position() + view->forward() * 1.0f);
        }
    }
    // Hidden on each call and shown again below only while the ray rests on a driven bearing, so
    // losing the target needs no step of its own.
    if (GameObject* button = RotationToggleButton.get()) button->SetActive(false);
    if (!view) return;

    GameObject* hitObject = Cast(view->position(), view->forward());
    Connection* hit = hitObject ? hitObject->GetComponent<Connection>() : nullptr;
    if (hit) {
        // Hover is called only on a change of target: the old point gets false before the new one
        // gets true.
        if (hit != HoveredConnection.get()) {
            if (Connection* previous = HoveredConnection.get()) previous->Hover(false);
            HoveredConnection = hit;
            hit->Hover(true);
        }
        if (hit->IsBearingAndConnectedToEngine || hit->IsBearingAndConnectedToSeat ||
            hit->IsBearingAndConnectedToController)
            if (GameObject* button = RotationToggleButton.get()) button->SetActive(true);
        return;
    }
    if (Connection* previous = HoveredConnection.get()) {
        previous->Hover(false);
        HoveredConnection = nullptr;
    }
}

void ConnectTool::OnTap() {
    Connection* hovered = HoveredConnection.get();
    if (!IsSelecting) {
        if (!hovered) return;
        SelectedPoint = hovered->transform();
        IsSelecting = true;
        ShowPreview(true);
        return;
    }
    const Transform* selected = SelectedPoint.get();
    // A second tap on the selected point itself or on empty space skips all this and goes straight
    // to the reset at the end.
    if (hovered && selected && hovered->transform() != selected && Rules) {
        Connection* a = selected->gameObject()->GetComponent<Connection>();
        Connection* b = hovered;
        // The joined test comes after CanConnect, so parting needs the rules' consent just as
        // joining does.
        if (a && Rules->CanConnect(*a, *b)) {
            TwoStringEventArgs args;
            args.First = a->GUID.ToString();
            args.Second = b->GUID.ToString();
            if (a->OtherContains(*b)) {
                Debug::Log("connected. disconnect");
                Rules->Disconnect(*a, *b);
                EventBus::DispatchEvent("ConnectionsDisconnected", args);
            } else {
                Rules->Connect(*a, *b);
                // Announce only a join that happened: a refused pair (limit, bearing not neutral,
                // full panel) leaves the points unlinked, and peers must not be told otherwise.
                if (a->OtherContains(*b)) {
                    EventBus::DispatchEvent("ConnectionsConnected", args);
                    AnalyticsService::LogEvent("Connected something");
                    AnalyticsService::LogEvent("connect_" + std::string(ItemTypeName(a->Type)) + "_" +
                                               std::string(ItemTypeName(b->Type)));
                }
            }
        }
    }
    IsSelecting = false;
    ShowPreview(false);
}

void ConnectTool::ToggleBearing() {
    const Connection* hovered = HoveredConnection.get();
    if (!hovered || hovered->Type != ItemType::Bearing) return;
    if (!hovered->IsBearingAndConnectedToEngine && !hovered->IsBearingAndConnectedToSeat &&
        !hovered->IsBearingAndConnectedToController)
        return;
    // The bearing is looked for below the item's object when one is set, and only otherwise among
    // the point's parents.
    const GameObject* item = hovered->MainObject.get();
    Bearing* bearing = item ? item->GetComponentInChildren<Bearing>(true) : hovered->GetComponentInParent<Bearing>(true);
    Block* block = bearing ? bearing->ParentBlock.get() : nullptr;
    if (!block) return;
    // Flipped first and read back for the event, so listeners get the new multiplier.
    block->ToggleMultiplier(bearing->Side);
    BearingChangedEventArgs args;
    if (const MultiBlock* mb = block->MultiBlock.get()) args.MultiblockGuid = mb->GUID.ToString();
    args.Index = block->Index;
    args.Side = bearing->Side;
    args.Multiplier = block->GetMultiplierBySide(bearing->Side);
    EventBus::DispatchEvent("BearingToggled", args);
}
