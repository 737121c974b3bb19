/*
 * Finds the block under the crosshair, collects the bodies joined to its Root and keeps them in
 * LiftedBodies, the one list on which lifting, moving, turning, splitting and deleting all work. A
 * tap in Use or a "StopRigidbody" event fills the list through LiftMachine and TrackRigidbody, and
 * UnfreezeAll empties it; IsLifting is simply whether it has entries. Tick raises a freshly tapped
 * machine for a moment, and ApplyForce waits until that rise is over. Announcements read the Root
 * GUIDs from the list, so a release must be announced before the list is cleared and a lift after
 * it is filled.
 */
#include "core/tools/GravityTool.h"

#include <algorithm>

#include "core/ConnectedBodiesCollector.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/components/TransformHack.h"
#include "core/events/BlueprintSavedEventArgs.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/PositionEventArgs.h"
#include "core/events/RigidbodyEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/tools/GravityToolHooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"  // complete before ConfigurableJoint.h
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

// Accepts null and gives null for a body whose object has no Root, so callers can pass a Ref that
// has gone empty straight in.
Root* RootOf(const Rigidbody* body) { return body ? body->gameObject()->GetComponent<Root>() : nullptr; }

// A block's own collider answers first; a collider belonging to a decoration leads to the block
// that carries it, so aiming at a decoration lifts the machine too.
MultiBlock* ItemOnCollider(const RaycastHit& hit) {
    GameObject* go = hit.gameObject();
    if (MultiBlock* item = MultiBlockProxy::ItemOf(go)) return item;
    if (!go) return nullptr;
    if (const DecorationProxy* proxy = go->GetComponent<DecorationProxy>())
        if (const Decoration* decoration = proxy->Decoration.get()) return decoration->MultiBlock.get();
    return nullptr;
}

void PlayOnce(AudioSource* audio, const std::shared_ptr<AudioClip>& clip) {
    if (audio && clip && audio->isActiveAndEnabled()) audio->PlayOneShot(clip);
}

}  // namespace

GravityTool::GravityTool() { instance_ = this; }

// Clears the pointer only if it still names this tool: a later instance that has replaced it stays
// registered.
GravityTool::~GravityTool() {
    if (instance_ == this) instance_ = nullptr;
}

void GravityTool::SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.get()) go->SetActive(active);
}

// The three subscriptions last from here to Exit, while LiftedBodies outlives both. The panel
// therefore follows IsLifting: coming back to the tool with a machine still held shows it again.
void GravityTool::Enter(const std::string&) {
    saveSub_ = EventBus::AddListener("SaveBlueprint", [this](const EventArgs& e) {
        const auto* form = e.As<BlueprintSavedEventArgs>();
        if (!form) return;
        // The save service's completion action is left alone: a level save in flight keeps its own.
        if (GravityToolHooks::SaveBlueprint) GravityToolHooks::SaveBlueprint(*form, LiftedBodies, ViewTransform.get());
    });
    stopSub_ = EventBus::AddListener("StopRigidbody", [this](const EventArgs& e) {
        const auto* args = e.As<RigidbodyEventArgs>();
        if (args && args->Rigidbody) LiftMachine(*args->Rigidbody);
    });
    deleteSub_ = EventBus::AddListener("DeleteLiftedObject", [this](const EventArgs&) { DeleteLifted(); });
    SetActive(ToolObject, true);
    const bool offerLift = !IsLifting() && !OnlineHooks::Online() && !(GravityToolHooks::TutorialActive && GravityToolHooks::TutorialActive());
    SetActive(GuiPanel, IsLifting());
    SetActive(GravityToolOpenButton, offerLift);
}

// Drops the handlers and hides the UI but does not release the machine: its bodies stay kinematic
// and listed until a tap or a deletion.
void GravityTool::Exit() {
    saveSub_.Reset();
    stopSub_.Reset();
    deleteSub_.Reset();
    SetActive(ToolObject, false);
    SetActive(GuiPanel, false);
    SetActive(GravityToolOpenButton, false);
}

// The rise lasts riseDuration_ seconds at RiseSpeed, so with the defaults of 1 and 1 a machine
// climbs about one unit. Only Use sets liftTime_, so a machine frozen by "StopRigidbody" normally
// stays at its height.
void GravityTool::Tick() {
    if (IsLifting() && Time::time() - liftTime_ < riseDuration_) MoveLifted(Vector3::up * (Time::deltaTime() * RiseSpeed));
}

std::vector<std::string> GravityTool::LiftedRootGuids() const {
    std::vector<std::string> out;
    for (const BodyAndTransform& pair : LiftedBodies)
        if (const Root* root = RootOf(pair.first.get())) out.push_back(root->GUID.ToString());
    return out;
}

void GravityTool::Announce(const char* event) const {
    LiftedObjectsArgs args;
    args.RootGuids = LiftedRootGuids();
    EventBus::DispatchEvent(event, args);
}

void GravityTool::Use() {
    if (IsLifting()) {
        // Must come before StopLifting, which clears the list the GUIDs are read from.
        Announce("LocalPlayerReleasedObject");
        StopLifting();
        return;
    }
    const Transform* view = ViewTransform.get();
    if (!view) return;
    RaycastHit hit;
    if (!Physics::Raycast(view->position(), view->forward(), hit, kReach, GravityToolLayerMask)) return;
    MultiBlock* item = ItemOnCollider(hit);
    Root* root = item ? item->Root.get() : nullptr;
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    if (!body || body->gameObject()->GetComponent<Lifted>()) return;  // none, or another player holds it
    const auto machine = ConnectedBodiesCollector::CollectConnectedBodies(body);
    // LiftMachine makes the same test, but by then ownership would be taken, and the sound and the
    // announcement would follow for a machine that was never lifted.
    if (machine.FixedToWorld) return;
    if (OnlineHooks::Online()) {
        const bool master = GravityToolHooks::IsMasterClient && GravityToolHooks::IsMasterClient();
        if (!master) {
            // One Root that is not synced yet refuses the whole machine, before ownership is
            // requested or any body is frozen.
            for (Rigidbody* b : machine.Bodies) {
                const Root* r = RootOf(b);
                if (r && r->MeshCombiner && r->MeshCombiner->NotSynced) {
                    StringEventArgs args;
                    args.Text = kNotLoadedMessage;
                    EventBus::DispatchEvent("NewErrorMessage", args);
                    return;
                }
            }
        }
        if (GravityToolHooks::TakeOwnership) GravityToolHooks::TakeOwnership(*body);
    }
    LiftMachine(*body);
    liftTime_ = Time::time();
    PlayOnce(ToolAudio.get(), GravityOffSound);
    Announce("LocalPlayerLiftedObject");
}

// Also the handler of "StopRigidbody", so it collects the machine itself and does nothing while
// another is held: two machines never share the list.
void GravityTool::LiftMachine(Rigidbody& body) {
    if (IsLifting()) return;
    const auto machine = ConnectedBodiesCollector::CollectConnectedBodies(&body);
    if (machine.FixedToWorld) return;
    for (Rigidbody* b : machine.Bodies) TrackRigidbody(*b);
    // Needs the complete list, as the pivot is averaged over all held bodies.
    CenterPivot();
    SetActive(GuiPanel, true);
    SetActive(GravityToolOpenButton, false);
}

// Appends without looking for duplicates, so a body must be passed once per lift; a second entry
// would count its mass twice in CenterPivot and move its TransformHack twice. A body without a
// TransformHack is still frozen and listed, but MoveLifted and ApplyForce pass over it.
void GravityTool::TrackRigidbody(Rigidbody& body) {
    body.SetIsKinematic(true);
    Debug::Log(std::string("rigidbody.isKinematic ") + (body.isKinematic() ? "True" : "False"));
    Root* root = RootOf(&body);
    // A Root made this frame has not started yet: give it its companion now, or it stays behind.
    if (root) root->EnsureTransformHack();
    if (TransformHack* hack = root ? root->TransformHack.get() : nullptr) {
        hack->SetIsKinematic(true);
    } else {
        Debug::Log("no transform hack");
    }
    LiftedBodies.emplace_back(&body, body.transform());
}

bool GravityTool::IsLifted(const Rigidbody* body) const {
    if (!body) return false;
    return std::any_of(LiftedBodies.begin(), LiftedBodies.end(),
                       [body](const BodyAndTransform& p) { return p.first.get() == body; });
}

// Puts the pivot at the mass-weighted centre. Masses 1 at x = 0 and 3 at x = 4 give 12 / 4, so x =
// 3. With no bodies left or no mass the division is skipped and the pivot goes to the world
// origin.
void GravityTool::CenterPivot() {
    Transform* pivot = CenterOfMassOfStoppedObjects.get();
    if (!pivot) return;
    Vector3 sum = Vector3::zero;
    float total = 0;
    for (const BodyAndTransform& pair : LiftedBodies) {
        const Rigidbody* b = pair.first.get();
        if (!b) continue;
        sum += b->worldCenterOfMass() * b->mass();
        total += b->mass();
    }
    pivot->SetPosition(total > 0 ? sum / total : Vector3::zero);
}

// Shifts the pivot by the same displacement as the machine, so later turns stay about its centre
// without averaging again.
void GravityTool::MoveLifted(const Vector3& displacement) {
    for (const BodyAndTransform& pair : LiftedBodies) {
        const Root* root = RootOf(pair.first.get());
        if (TransformHack* hack = root ? root->TransformHack.get() : nullptr)
            hack->transform()->SetPosition(hack->transform()->position() + displacement);
    }
    PositionEventArgs args;
    if (Transform* pivot = CenterOfMassOfStoppedObjects.get()) {
        pivot->SetPosition(pivot->position() + displacement);
        args.Position = pivot->position();
    }
    EventBus::DispatchEvent("LiftHeight", args);
}

void GravityTool::ApplyForce(const Vector3& axis, float angleDeg) {
    if (Time::time() - liftTime_ < riseDuration_) return;
    Transform* pivot = CenterOfMassOfStoppedObjects.get();
    // Taken once, so every part turns about the same point. Turning the pivot about its own
    // position at the end changes its orientation only.
    const Vector3 centre = pivot ? pivot->position() : Vector3::zero;
    for (const BodyAndTransform& pair : LiftedBodies) {
        const Root* root = RootOf(pair.first.get());
        if (TransformHack* hack = root ? root->TransformHack.get() : nullptr)
            hack->transform()->RotateAround(centre, axis, angleDeg);
    }
    if (pivot) pivot->RotateAround(centre, axis, angleDeg);
}

void GravityTool::StopLifting() {
    UnfreezeAll();
    SetActive(GuiPanel, false);
    const bool tutorial = GravityToolHooks::TutorialActive && GravityToolHooks::TutorialActive();
    if (!tutorial && !OnlineHooks::Online()) SetActive(GravityToolOpenButton, true);
    PlayOnce(ToolAudio.get(), GravityOnSound);
}

// Clearing the list is what ends the lift, so it comes last, after each surviving body and its
// TransformHack are no longer kinematic.
void GravityTool::UnfreezeAll() {
    for (const BodyAndTransform& pair : LiftedBodies) {
        Rigidbody* body = pair.first.get();
        if (!body) continue;
        body->SetIsKinematic(false);
        Debug::Log(std::string("stoppedObject.Item1.isKinematic ") + (body->isKinematic() ? "True" : "False"));
        if (const Root* root = RootOf(body))
            if (TransformHack* hack = root->TransformHack.get()) hack->SetIsKinematic(false);
    }
    LiftedBodies.clear();
}

// Works in passes: the seats of every Root are checked before anything changes, so one occupied
// seat cancels the whole deletion and the machine stays held.
void GravityTool::DeleteLifted() {
    std::vector<Ref<Root>> roots;
    for (const BodyAndTransform& pair : LiftedBodies) {
        Root* root = RootOf(pair.first.get());
        if (!root) continue;
        const bool seated =
            std::any_of(root->DriverSeats.begin(), root->DriverSeats.end(), [](const Ref<DriverSeat>& s) { return s && s->IsBusy; }) ||
            std::any_of(root->PassengerSeats.begin(), root->PassengerSeats.end(),
                        [](const Ref<PassengerSeat>& s) { return s && s->IsBusy; });
        if (seated) {
            StringEventArgs args;
            args.Text = kSeatedMessage;
            EventBus::DispatchEvent("NewErrorMessage", args);
            return;
        }
        roots.emplace_back(root);
    }
    LiftedObjectsArgs sent;
    // The GUIDs are read and sent while the Roots still exist.
    for (const Ref<Root>& r : roots) sent.RootGuids.push_back(r->GUID.ToString());
    EventBus::DispatchEvent("DeleteLiftedObjectSend", sent);
    // All Roots are disconnected before the first is destroyed, so none goes while still joined to
    // another.
    for (const Ref<Root>& r : roots)
        if (Root* root = r.get()) root->DisconnectAllConnections();
    for (const Ref<Root>& r : roots) {
        Root* root = r.get();
        if (!root) continue;
        if (const OnlinePlayRoot* online = root->gameObject()->GetComponent<OnlinePlayRoot>())
            if (OnlineHooks::RemoveRootFromGroup) OnlineHooks::RemoveRootFromGroup(online->Id, online->GroupId);
        Destroy(root->gameObject());
    }
    StopLifting();
}

// Depth-first walk over the held bodies. An entry is marked before its neighbours are followed, so
// a loop of joints ends. Joints are followed both ways: from the joint on this body to its
// connectedBody, and from the Root's BearingJoints to the bodies those joints sit on.
void GravityTool::CollectComponent(size_t index, std::vector<bool>& taken, std::vector<size_t>& piece) const {
    taken[index] = true;
    piece.push_back(index);
    const auto follow = [&](const Rigidbody* other) {
        if (!other) return;
        for (size_t j = 0; j < LiftedBodies.size(); ++j)
            if (!taken[j] && LiftedBodies[j].first.get() == other) CollectComponent(j, taken, piece);
    };
    Rigidbody* body = LiftedBodies[index].first.get();
    if (!body) return;
    if (const ConfigurableJoint* joint = body->GetComponent<ConfigurableJoint>()) follow(joint->connectedBody());
    Root* root = RootOf(body);
    if (!root) return;
    root->CleanJointsLists();
    // A copy, so the recursion below cannot disturb the list being walked.
    const std::vector<Ref<ConfigurableJoint>> joints = root->BearingJoints;
    for (const Ref<ConfigurableJoint>& ref : joints)
        if (const ConfigurableJoint* joint = ref.get()) follow(joint->GetComponent<Rigidbody>());
}

// Size is counted in matrix cells, not bodies: pieces of 5, 8 and 8 cells leave the third held.
// Everything is released first, then the chosen piece is tracked anew; liftTime_ is untouched, so
// it does not rise again.
void GravityTool::SeparateControl() {
    Debug::Log("separate gravitytoolcontrol");
    std::vector<bool> taken(LiftedBodies.size(), false);
    std::vector<size_t> chosen;
    size_t chosenCells = 0;
    for (size_t i = 0; i < LiftedBodies.size(); ++i) {
        if (taken[i]) continue;
        std::vector<size_t> piece;
        CollectComponent(i, taken, piece);
        size_t cells = 0;
        for (size_t k : piece)
            if (const Root* root = RootOf(LiftedBodies[k].first.get())) cells += root->GetMatrix().size();
        if (chosen.empty() || cells >= chosenCells) {  // the later of equal pieces
            chosen = std::move(piece);
            chosenCells = cells;
        }
    }
    // Copied out now because UnfreezeAll clears LiftedBodies, after which the indices in `chosen`
    // point at nothing.
    Ref<Rigidbody> first = chosen.empty() ? Ref<Rigidbody>() : LiftedBodies[chosen.front()].first;
    // Names the Roots of all pieces as released; the second announcement then names only those
    // still held.
    Announce("LocalPlayerReleasedObject");
    UnfreezeAll();
    if (Rigidbody* body = first.get()) {
        for (Rigidbody* b : ConnectedBodiesCollector::CollectConnectedBodies(body).Bodies) TrackRigidbody(*b);
        Announce("LocalPlayerLiftedObject");
    }
    CenterPivot();
}
