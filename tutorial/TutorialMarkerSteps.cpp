/*
 * Puts the tutorial's shared arrows on parts of the machine and, in one step, the player in the
 * scene. A marker step looks its target up by index when it is entered, so it finds objects built
 * earlier in the tutorial, and returns without touching the marker if either is missing. The base
 * class's Exit hides and detaches the marker again.
 */
#include "tutorial/TutorialMarkerSteps.h"

#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/character/FirstPersonController.h"
#include "saves/SaveManager.h"
#include "tutorial/TutorialLists.h"

namespace {
void PutAt(GameObject& marker, Transform& parent, const Vector3& localPosition, const Vector3& rotation) {
    marker.SetActive(true);
    marker.transform()->SetParent(&parent, false);
    marker.transform()->SetLocalPositionAndRotation(localPosition, Quaternion::Euler(rotation));
}
}  // namespace

// ShowObjectsStep sets no parent of its own, so it relies on the detaching here: a marker left
// under a Root would go on moving with that Root.
void TutorialMarkerStep::Exit() {
    if (GameObject* marker = marker_.get()) {
        marker->SetActive(false);
        marker->transform()->SetParent(nullptr);
    }
}

void GhostBlockStep::Enter() {
    Root* root = lists_.RootAt(root_);
    GameObject* marker = marker_.get();
    if (!root || !marker) return;
    PutAt(*marker, *root->transform(), Root::LocalPositionFromPoint(cell_) + offset_, rotation_);
}

void TutorialPlaceHintStep::Enter() {
    Root* root = lists_.RootAt(root_);
    GameObject* marker = marker_.get();
    if (!root || !marker) return;
    PutAt(*marker, *root->transform(), Root::LocalPositionFromPoint(cell_), rotation_);
}

void TutorialHighlightConnectionsStep::Enter() {
    Connection* connection = lists_.ConnectionAt(index_);
    GameObject* marker = marker_.get();
    if (!connection || !marker) return;
    marker->SetActive(true);
    // The world position is set before parenting, and the `true` keeps it, so the marker starts at
    // the connection even when it hangs on MainObject, whose origin may lie elsewhere.
    marker->transform()->SetPosition(connection->transform()->position());
    GameObject* item = connection->MainObject.get();
    marker->transform()->SetParent(item ? item->transform() : connection->transform(), true);
}

void ShowObjectsStep::Enter() {
    GameObject* engine = lists_.EngineAt(index_);
    GameObject* marker = marker_.get();
    if (!engine || !marker) return;
    marker->SetActive(true);
    marker->transform()->SetPositionAndRotation(engine->transform()->position(), Quaternion::identity);
}

void TutorialDriverSeatStep::Enter() {
    DriverSeat* seat = lists_.SeatAt(index_);
    GameObject* marker = marker_.get();
    if (!seat || !marker) return;
    marker->SetActive(true);
    marker->transform()->SetParent(seat->transform(), true);
    // A world pose set after parenting: the arrow starts unturned even on a tilted seat.
    marker->transform()->SetPositionAndRotation(seat->transform()->position(), Quaternion::identity);
}

void TutorialPlacePlayerStep::Enter() {
    Transform* player = SaveManager::Instance().PlayerTransform.get();
    if (!player) return;
    player->SetPosition(position_);
    if (auto* look = player->GetComponent<FirstPersonController>()) look->lookRotation = look_;
}
