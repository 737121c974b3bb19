/*
 * Rebuilds a saved level or a blueprint from its records. RestoreRoot fills one Root, ground or
 * dynamic, with items first and bearings second, and notes joints and bearings in a
 * RestoreContext; the joint routine works from that context once all Roots exist. Exceptions are
 * caught per item, bearing and Root and counted there, so the rest is still restored and one
 * message at the end covers them all. The level routine adds the player, quick access, ground and
 * driver seat around this path, while the blueprint routine renews GUIDs and places the result in
 * front of the camera.
 */
#include "saves/restore/LevelRestorer.h"

#include "app/services/AnalyticsService.h"
#include "core/events/RigidbodyEventArgs.h"
#include "saves/restore/BlueprintGuids.h"

#include <cmath>
#include <exception>

#include "blocks/connections/ConnectionRules.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/paint/Paintable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "saves/SaveManager.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/restore/JointRestorer.h"
#include "saves/restore/RestoreContext.h"

namespace {

constexpr Color kUnpaintedBearing{244.0f / 255.0f, 244.0f / 255.0f, 244.0f / 255.0f, 1.0f};  // "#f4f4f4"

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void SetFirstChildActive(GameObject& object, bool active) {
    Transform* t = object.transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(active);
}

GameObject* InstantiateBearingTemplate(Transform* parent) {
    GameObject* original = Resources::Load(LevelRestoreHooks::kBearingTemplatePath);
    return original ? Instantiate(original, parent) : nullptr;
}

}  // namespace

bool LevelRestorer::IsOutOfWorld(const Vector3& p) {
    // A coordinate exactly at the limit is still inside. NaN fails every comparison with the
    // limit, so it takes the separate finite test to reject it.
    return std::abs(p.x) > kWorldLimit || std::abs(p.y) > kWorldLimit || std::abs(p.z) > kWorldLimit ||
           !IsFinite(p);
}

// Always returns exactly kQuickAccessSlots entries. With 20 inventory entries, the slots {3, 40,
// -1} become 3 followed by -1 in all other places: 40 lies outside, and the missing slots are
// filled. A list that is too long keeps its first entries.
std::vector<int32_t> LevelRestorer::RepairQuickAccess(std::vector<int32_t> slots, int32_t inventoryCount) {
    if (slots.size() > LevelSave::kQuickAccessSlots) {
        Debug::LogWarning("quick access of " + std::to_string(slots.size()) + " slots cut to " +
                          std::to_string(LevelSave::kQuickAccessSlots));
        slots.resize(LevelSave::kQuickAccessSlots);
    }
    slots.resize(LevelSave::kQuickAccessSlots, -1);
    for (int32_t& slot : slots) {
        // -1 is the valid empty mark and passes. With a negative inventoryCount the size is
        // unknown, so only values below -1 are rejected.
        const bool outside = slot < -1 || (inventoryCount >= 0 && slot >= inventoryCount);
        if (outside) {
            Debug::LogWarning("quick access position " + std::to_string(slot) + " is not in the inventory");
            slot = -1;
        }
    }
    return slots;
}

// ---- one Root ------------------------------------------------------------------------------------------

void LevelRestorer::RestoreItem(Root& root, const RootSave& rootRecord, const MultiblockSave& record,
                                Transform& container, RestoreContext& context) {
    // An unset hook is treated like a kind without a template: the record is skipped and not
    // counted as a problem.
    GameObject* object = hooks_.InstantiateItem ? hooks_.InstantiateItem(record.ItemType, &container) : nullptr;
    if (object == nullptr) return;  // a kind without a template
    MultiBlock* item = object->GetComponent<MultiBlock>();
    // The container is inactive while it is being filled, so searches among children ask for
    // inactive objects too.
    if (item == nullptr) item = object->GetComponentInChildren<MultiBlock>(true);
    if (item == nullptr) {
        context.Problem(std::string("template of ") + std::string(ItemTypeName(record.ItemType)) + " has no item");
        DestroyImmediate(object);
        return;
    }
    object->transform()->SetLocalPosition(record.Position);
    object->transform()->SetLocalRotation(record.Rotation);
    item->SetGrounded(record.IsGrounded);
    auto guid = record.GUID ? SerializableGuid::FromString(*record.GUID) : std::nullopt;
    // The set holds the printed form of parsed GUIDs, so the comparison does not depend on how the
    // save spelled them. The first record with a GUID keeps it, and later ones get a fresh one.
    if (guid && !context.ItemGuids.contains(guid->ToString())) {
        item->GUID = *guid;
    } else {
        // A missing, malformed or repeated GUID: the item keeps a fresh one of its own.
        item->GUID = Guid::NewGuid();
        context.Problem("item record with a bad or repeated GUID \"" + record.GUID.value_or("") + "\" restored as " +
                        item->GUID.ToString());
    }
    context.ItemGuids.insert(item->GUID.ToString());
    // Sent after the GUID is final, so that listeners register the item under the GUID it keeps.
    MultiBlockRefEventArgs args;
    args.MultiBlock = item;
    EventBus::DispatchEvent("RegisterMultiblock", args);

    // The saved texts are compared, not the item's GUID, so an item that was given a fresh one is
    // still recognised. The first test is needed because two absent GUIDs would compare equal.
    if (record.GUID && record.GUID == rootRecord.MultiblockAttachedToBearingGUID) root.MultiblockAttachedToBearing = item;
    if (record.GUID && record.GUID == rootRecord.SuspensionSecondBaseGUID)
        root.SuspensionSecondBase = item->GetComponentInChildren<SuspensionSecondBase>(true);

    item->SetRoot(&root);
    // Put can destroy the item, so its survival is checked through a Ref before the pointer is
    // used again.
    Ref<MultiBlock> alive(item);
    if (!root.Put(*item, false)) {
        context.Problem("item " + record.GUID.value_or("") + " overlaps taken cells and was left out");
        return;  // Put destroyed it
    }
    if (!alive) return;
    // Follows Put, so an item that found no room leaves no device state or connection record
    // behind.
    DeviceStateRestorer::RestoreDeviceState(record, *item, context);

    for (const DecorationSave& saved : record.Decorations) {
        GameObject* decorationObject =
            hooks_.InstantiateDecoration ? hooks_.InstantiateDecoration(saved.ItemType, *item) : nullptr;
        if (decorationObject == nullptr) continue;  // not a decoration kind
        decorationObject->transform()->SetLocalPosition(saved.LocalPosition);
        decorationObject->transform()->SetLocalRotation(saved.LocalRotation);
        Decoration* decoration = decorationObject->GetComponent<Decoration>();
        if (decoration == nullptr) continue;
        // Decorations get a new GUID on every load; none is taken from the saved record.
        decoration->GUID = Guid::NewGuid();
        decoration->MultiBlock = item;
        // Guards against a second entry if the decoration is already in the item's list.
        const bool listed = std::any_of(item->Decorations.begin(), item->Decorations.end(),
                                        [&](const Ref<Decoration>& d) { return d.get() == decoration; });
        if (!listed) item->Decorations.emplace_back(decoration);
        const std::vector<Ref<Renderer>> renderers = decoration->ColourRenderers();
        // Colours are matched to renderers by position, up to the shorter list. With three
        // renderers and two saved colours, the third renderer keeps its template colour.
        for (size_t i = 0; i < renderers.size() && i < saved.Colors.size(); ++i)
            if (Renderer* r = renderers[i].get())
                if (auto material = r->material()) material->SetColor("_SecondaryColor", saved.Colors[i]);
        // Only the stored colour is set here, from the first saved entry; the renderers were
        // coloured just above.
        if (Paintable* paintable = decoration->Paintable.get(); paintable && !saved.Colors.empty())
            paintable->Color = saved.Colors[0];
    }
}

// The block is found through the Root's matrix, so the items must already be in place. If the item
// at that point was left out, its bearing is left out as well and reported.
void LevelRestorer::RestoreBearing(Root& root, const BearingSave& record, RestoreContext& context) {
    Block* block = root.GetMatrix().Get(record.BlockPoint);
    if (block == nullptr) {
        context.Problem("bearing not found block: " + record.BlockPoint.ToString());
        return;
    }
    GameObject* object = hooks_.InstantiateBearing ? hooks_.InstantiateBearing(block->transform())
                                                   : InstantiateBearingTemplate(block->transform());
    if (object == nullptr) {
        context.Problem("no bearing template; bearing at " + record.BlockPoint.ToString() + " left out");
        return;
    }
    object->transform()->SetLocalPosition(record.Position);
    object->transform()->SetLocalRotation(record.Rotation);
    block->SetBearing(object);
    // A saved colour with alpha 0 counts as unpainted and gets the default; any other alpha paints
    // the saved colour as it is.
    if (Paintable* paintable = object->GetComponentInChildren<Paintable>(true))
        paintable->Paint(record.Color.a == 0 ? kUnpaintedBearing : record.Color);
    Bearing* bearing = object->GetComponentInChildren<Bearing>(true);
    if (bearing != nullptr) {
        bearing->SetIndex(record.Index);
        // A bearing saved with, say, two connections waits for its state until the links are
        // re-made. With a count of 0, or no connection saved, it is applied now. Both kinds are
        // recorded for the later step.
        const bool fed = record.Connection && record.Connection->ConnectionsCount > 0;
        if (!fed) DeviceStateRestorer::ApplySave(*bearing, record, *block);
        DeviceStateRestorer::AddConnectionRecord(context, *bearing, record, *block);
    }
    // Recorded even when the template has no Bearing component, because attaching the joints needs
    // only the block and the saved GUIDs.
    context.BearingRecords.push_back({block, record});
}

void LevelRestorer::RestoreRoot(Root& root, const RootSave& record, RestoreContext& context) {
    // These poses are not applied here. The joint step reads them later: the relative pose to
    // place the Root for settling, the saved one to put it back afterwards.
    root.SavedAnchor = record.SavedAnchor;
    root.RelativePosition = record.RelativePosition;
    root.RelativeRotation = record.RelativeRotation;
    root.SavedPosition = record.Position;
    root.SavedRotation = record.Rotation;

    GameObject* container = GameObject::Create("container", root.transform());
    container->transform()->SetLocalPosition(Vector3::zero);
    container->transform()->SetLocalRotation(Quaternion::identity);
    // Inactive while it is filled; the joint step switches on the container of a dynamic Root, and
    // the level routine that of the ground.
    container->SetActive(false);
    // Later steps wake "the first child" of a Root; the world's ground carries its terrain children too.
    container->transform()->SetAsFirstSibling();

    if (record.GUID) {
        // The GUID has to be in place before the joint step, which finds partners and bearing
        // joints by it. RegisterRoot is sent only when the saved GUID could be parsed.
        if (auto guid = SerializableGuid::FromString(*record.GUID)) {
            root.GUID = *guid;
            RootEventArgs args;
            args.Root = &root;
            EventBus::DispatchEvent("RegisterRoot", args);
        } else {
            context.Problem("root record with a bad GUID \"" + *record.GUID + "\" keeps " + root.GUID.ToString());
        }
    }
    // Only noted here, because the partner may belong to a Root that is not restored yet.
    if (record.Joint) context.JointRecords.push_back({*record.Joint, &root});

    for (const MultiblockSave& item : record.Multiblocks) {
        try {
            RestoreItem(root, record, item, *container->transform(), context);
        } catch (const std::exception& e) {
            context.Problem("item " + item.GUID.value_or("") + " left out: " + e.what());
        }
    }
    // Runs once all items are in, so their mass counts. A dynamic Root may still have the result
    // replaced by its saved mass.
    root.RecalculateMass();
    root.ResetCenterOfMass();
    for (const BearingSave& bearing : record.Bearings) {
        try {
            RestoreBearing(root, bearing, context);
        } catch (const std::exception& e) {
            context.Problem("bearing at " + bearing.BlockPoint.ToString() + " left out: " + e.what());
        }
    }
}

// ---- the whole level -----------------------------------------------------------------------------------

Rigidbody* LevelRestorer::RestoreDynamicRoot(const RootSave& record, RestoreContext& context) {
    // Leaves before anything is created, so there is nothing to undo, and it is not counted as a
    // problem. A joint that names this Root later takes the path for a missing partner.
    if (IsOutOfWorld(record.Position)) return nullptr;  // dropped with everything on it, as always
    GameObject* object = GameObject::Create("object");
    auto* body = object->AddComponent<Rigidbody>();
    auto* root = object->AddComponent<Root>();
    root->Rigidbody = body;
    // Listed before its contents are restored, so a Root that fails halfway is still found by
    // joints and woken with the others.
    context.RigidBodies.emplace_back(body);
    // The body must neither move nor collide while it is being filled; the wake at the end of the
    // joint step reverses both settings.
    body->SetIsKinematic(true);
    body->SetDetectCollisions(false);
    object->transform()->SetLocalPosition(record.Position);
    object->transform()->SetLocalRotation(record.Rotation);
    try {
        RestoreRoot(*root, record, context);
    } catch (const std::exception& e) {
        context.Problem(std::string("dynamic root partly restored: ") + e.what());
    }
    // The saved mass replaces the calculated one only when it is positive and finite. Zero, a
    // negative value, NaN or infinity keeps the calculated mass.
    if (record.Mass > 0 && std::isfinite(record.Mass)) body->SetMass(record.Mass);
    // Stays inactive until the joint step needs it for settling or wakes it.
    object->SetActive(false);
    return body;
}

void LevelRestorer::RestoreDynamicRoots(const LevelSave& save, RestoreContext& context) {
    for (const RootSave& record : save.DynamicRoots) RestoreDynamicRoot(record, context);
}

Routine LevelRestorer::LoadLevelRoutine() {
    SaveManager& saves = SaveManager::Instance();
    return LoadLevelRoutine(saves.CurrentSave, saves.CurrentRoot.get());
}

// The save is taken by value, so the routine keeps its own copy across the waits even if the
// manager's current save changes meanwhile.
Routine LevelRestorer::LoadLevelRoutine(LevelSave save, Root* groundIn) {
    Ref<Root> ground(groundIn);
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    // Lives in this routine's frame and so outlasts the joint routine, which holds it by reference
    // and is awaited below.
    RestoreContext context;

    if (hooks_.PlacePlayer) hooks_.PlacePlayer(save.PlayerPosition, save.PlayerRotation);
    const std::vector<int32_t> slots = RepairQuickAccess(save.QuickAccess, hooks_.InventoryCount);
    if (hooks_.SetQuickAccess) hooks_.SetQuickAccess(slots);

    if (Root* g = ground.get(); g && save.GroundRoot) {
        try {
            RestoreRoot(*g, *save.GroundRoot, context);
        } catch (const std::exception& e) {
            context.Problem(std::string("ground root partly restored: ") + e.what());
        }
    } else if (save.GroundRoot) {
        context.Problem("no ground root in the scene: the save's ground items were left out");
    }
    RestoreDynamicRoots(save, context);

    ConnectionRules* rules = hooks_.Rules ? hooks_.Rules : ConnectionRules::Instance();
    co_await JointRestorer::RestoreJointsRoutine(context, rules);

    // The ground is not among the context's rigid bodies, so the wake does not reach it and its
    // items are switched on here.
    if (Root* g = ground.get()) SetFirstChildActive(*g->gameObject(), true);

    if (save.InDriverSeat && save.DriverSeatGUID) {
        // A seat that was not restored is only logged, not counted as a problem; the rest of the
        // load goes on.
        const auto it = context.DriverSeats.find(*save.DriverSeatGUID);
        DriverSeat* seat = it != context.DriverSeats.end() ? it->second.get() : nullptr;
        if (seat && hooks_.SeatPlayer) {
            hooks_.SeatPlayer(*seat, save.DriverSeatCameraMode);
        } else if (seat == nullptr) {
            Debug::Log("saved driver seat " + *save.DriverSeatGUID + " was not restored: the player stays on foot");
        }
    }
    co_await WaitForNextFrame{};

    EventBus::DispatchEvent("OnRegenerateMeshesRequest");
    if (hooks_.FreeUnusedAssets) hooks_.FreeUnusedAssets();
    if (hooks_.HideLoadingPanel) hooks_.HideLoadingPanel();
    EventBus::DispatchEvent("SaveLoaded");
    if (context.Problems > 0) {
        Debug::LogWarning(std::to_string(context.Problems) + " save records were dropped or repaired");
        SaveManager::ReportError(kDroppedMessage);
    }
}

// ---- blueprints ----------------------------------------------------------------------------------------

Vector3 LevelRestorer::InverseTransformPoint(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                                             const Vector3& point) {
    // Undoes position, rotation and scale in that order. With the frame at (10, 0, 0), unrotated
    // and scaled by 2, the point (14, 0, 0) becomes (2, 0, 0). No component of the scale may be
    // zero, since each is a divisor.
    const Vector3 local = Quaternion::Inverse(rotation) * (point - position);
    return {local.x / scale.x, local.y / scale.y, local.z / scale.z};
}

Quaternion LevelRestorer::InverseTransformRotation(const Quaternion& frame, const Quaternion& rotation) {
    // The inverse must stand on the left, because quaternion products depend on order.
    // TransformRotation with the same unit frame then gives the original rotation back.
    return Quaternion::Inverse(frame) * rotation;
}

Quaternion LevelRestorer::TransformRotation(const Quaternion& frame, const Quaternion& local) { return frame * local; }

Routine LevelRestorer::LoadBlueprintRoutine(BlueprintSave blueprint, bool showLoading, bool freeze) {
    if (showLoading) {
        if (hooks_.ShowLoadingPanel) hooks_.ShowLoadingPanel();
        // Gives the panel two frames to appear before the building work starts.
        co_await WaitForNextFrame{};
        co_await WaitForNextFrame{};
    }
    RestoreContext context;
    // Changes the routine's own copy, before any record is read, so Roots, items and joints are
    // all built from the same renewed GUIDs.
    BlueprintGuids::RenewGuids(blueprint);
    std::vector<Ref<Rigidbody>> bodies;
    for (const RootSave& record : blueprint.DynamicRoots)
        if (Rigidbody* body = RestoreDynamicRoot(record, context)) bodies.emplace_back(body);

    ConnectionRules* rules = hooks_.Rules ? hooks_.Rules : ConnectionRules::Instance();
    co_await JointRestorer::RestoreJointsRoutine(context, rules);

    // Asked for only after the joints are done, which takes many frames, so the machine appears
    // where the camera looks now and not where it looked at the request.
    Ref<Transform> camera(hooks_.Camera ? hooks_.Camera() : nullptr);
    if (const Transform* c = camera.get()) {
        // The saved record's rotation may be all zeros (a default); that would collapse every pose.
        Quaternion saved = blueprint.PointOfViewRotation;
        if (saved.x == 0 && saved.y == 0 && saved.z == 0 && saved.w == 0) saved = Quaternion::identity;
        for (const Ref<Rigidbody>& ref : bodies) {
            Rigidbody* body = ref.get();
            if (!body) continue;
            Transform* t = body->transform();
            // Each body is expressed relative to the saved view and put at the same place relative
            // to the camera, so the bodies keep their arrangement. With the saved view at the
            // origin, unrotated, a body at (0, 0, 5) and an unrotated, unscaled camera at (100, 2,
            // 0) give (100, 2, 5).
            const Vector3 local = InverseTransformPoint(blueprint.PointOfViewPosition, saved, Vector3::one, t->position());
            const Quaternion localRotation = InverseTransformRotation(saved, t->rotation());
            t->SetPositionAndRotation(c->TransformPoint(local), TransformRotation(c->rotation(), localRotation));
        }
    }
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};

    EventBus::DispatchEvent("OnRegenerateMeshesRequest");
    // The request names only the first restored body, and is skipped when none was restored or
    // that one is gone by now.
    if (freeze && !bodies.empty() && bodies.front()) {
        RigidbodyEventArgs args;
        args.Rigidbody = bodies.front().get();
        EventBus::DispatchEvent("StopRigidbody", args);
    }
    if (hooks_.FreeUnusedAssets) hooks_.FreeUnusedAssets();
    if (hooks_.HideLoadingPanel) hooks_.HideLoadingPanel();
    AnalyticsService::LogEvent("blueprint spawned");
    if (context.Problems > 0) {
        Debug::LogWarning(std::to_string(context.Problems) + " blueprint records were dropped or repaired");
        SaveManager::ReportError(kDroppedMessage);
    }
}
