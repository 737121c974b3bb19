/*
 * Places one item at the ghost's pose and tells the rest of the game through events. Enter starts
 * the tap delay, FixedTick aims the ghost, Tick reports its position, and Use turns it into a real
 * item. Use finds the Root to build on, instantiates and registers the item, then takes one of
 * three ways: ground, bearing or plain block. The bearing way goes through AttachToBearing, which
 * also serves items that come from a peer. A refused placement destroys the item, so the code
 * after each attempt depends on its result.
 */
#include "player/BlockPlacementTool.h"

#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "blocks/mods/IModScriptHost.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/Block.h"
#include "core/bearings/BearingHinge.h"
#include "core/bearings/BearingRoot.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/bearings/Bearing.h"
#include "core/build/BuildToolHooks.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/TerrainRootProxy.h"
#include "core/connections/Connection.h"
#include "core/events/BuildRequestEventArgs.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/preview/Preview.h"
#include "core/tools/GravityTool.h"
#include "core/world/SoundsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

void LogPlacement(std::string_view event, ItemType type) {
    AnalyticsService::LogEventWithParams(event, {{"itemtype", std::string(ItemTypeName(type))}});
}

}  // namespace

// ModUuid has to be stored before ShowModModel, which passes it to the hook to pick the model.
void BlockPlacementTool::Enter(const std::string& itemData) {
    EnterTime = Time::time();
    ModUuid = itemData;
    if (PreviewControl) PreviewControl->Enable();
    if (IsModBlock) ShowModModel();
}

// Hides the children of Models first, then asks the hook for the mod's model. If the hook is unset
// or returns null, those children stay hidden. The colour is set last, from the current collision
// state, once the new model is active.
void BlockPlacementTool::ShowModModel() {
    GameObject* ghost = PreviewObject.get();
    Preview* preview = ghost ? ghost->GetComponentInChildren<Preview>(true) : nullptr;
    if (!preview) return;
    if (Transform* models = preview->Models.get())
        for (int i = 0; i < models->childCount(); ++i)
            if (Transform* child = models->GetChild(i)) child->gameObject()->SetActive(false);
    GameObject* model = BuildToolHooks::ModPreview ? BuildToolHooks::ModPreview(ModUuid, *ghost) : nullptr;
    if (!model) return;
    model->SetActive(true);
    preview->SetColor(preview->IsCollided ? preview->CollidedColor : preview->DefaultColor);
}

void BlockPlacementTool::FixedTick() {
    if (PreviewControl) PreviewControl->UpdateTarget();
}

void BlockPlacementTool::Tick() {
    if (PreviewControl) PreviewControl->ReportPosition();
}

void BlockPlacementTool::Exit() {
    if (PreviewControl) PreviewControl->Disable();
    if (GameObject* ghost = PreviewObject.get()) ghost->SetActive(false);
}

// A tap counts only after the enter delay and while the ghost is active and not collided. With
// Enter at 10.00 s, a tap at 10.05 s is dropped because 0.05 is below kEnterDelay.
void BlockPlacementTool::Use() {
    GameObject* ghost = PreviewObject.get();
    if (Time::time() - EnterTime < kEnterDelay || !ghost || !ghost->activeSelf() || !PreviewControl) return;
    const Preview* preview = ghost->GetComponentInChildren<Preview>(true);
    if (!preview || preview->IsCollided) return;

    Transform* target = PreviewControl->Target.get();
    if (!target) return;
    Block* targetBlock = target->GetComponent<Block>();
    // Ground is a target tagged Terrain without a Block; a target that has a Block is treated as a
    // block whatever its tag.
    const bool onGround = !targetBlock && target->CompareTag("Terrain");
    Root* parent = nullptr;
    if (onGround) {
        // The proxy's Root wins; the search through the parents is only the fallback.
        if (const TerrainRootProxy* proxy = target->GetComponent<TerrainRootProxy>())
            if (GameObject* g = proxy->Root.get()) parent = g->GetComponent<Root>();
        if (!parent) parent = target->GetComponentInParent<Root>(true);
    } else if (targetBlock) {
        parent = targetBlock->Root.get();
    }
    // parent is set only for ground or for a target with a Block. Past this check, a target that
    // is not ground therefore has a non-null targetBlock, and the branches below rely on that.
    if (!parent || parent->IsBusy() || parent->MeshCombiner->NotSynced) return;

    // Hiding the ghost also makes Use ignore a second tap until aiming shows it again, so one
    // aimed pose gives one item. Its transform is still read below.
    ghost->SetActive(false);  // the next physics step shows it again
    const Vector3 position = ghost->transform()->position();
    const Quaternion rotation = ghost->transform()->rotation();
    GameObject* made = Instantiate(std::string(ItemRegistrationTable::kItemsFolder) + TemplatePath, parent->transform(),
                                   position, rotation);
    MultiBlock* item = made ? made->GetComponent<MultiBlock>() : nullptr;
    if (!item) {
        if (made) DestroyImmediate(made);
        Debug::LogError("BlockPlacementTool: template " + TemplatePath + " has no item");
        return;
    }
    // The identity is set before registration and announcement, since both need the final GUID.
    item->GUID = Guid::NewGuid();
    std::string modName, modInfo;
    Ref<SimpleModBlock> placedMod;
    if (IsModBlock)
        if (SimpleModBlock* mod = item->GetComponent<SimpleModBlock>()) {
            // The UUID goes in before Init, which loads what belongs to that mod. Name and info
            // are copied afterwards for the announcement.
            mod->UUID = ModUuid;
            mod->Init();  // model, points and script (its top-level code); onPlace once it stands
            modName = mod->ModName;
            modInfo = mod->ModInfo;
            placedMod = mod;
        }

    // Each connection gets a fresh GUID and is registered under it. The list keeps the order of
    // GetConnections, and the same list goes out with whichever announcement follows.
    std::vector<std::string> connectionGuids;
    for (Connection* c : item->GetConnections()) {
        c->GUID = Guid::NewGuid();
        connectionGuids.push_back(c->GUID.ToString());
        ConnectionEventArgs args;
        args.Connection = c;
        EventBus::DispatchEvent("RegisterConnection", args);
    }
    MultiBlockRefEventArgs registered;
    registered.MultiBlock = item;
    EventBus::DispatchEvent("RegisterMultiblock", registered);
    SoundsManager::Play(item->PlaceSound, item->transform()->position(), 1.0f);

    // Position is expressed in the frame of parent, so a receiver can rebuild the pose wherever
    // its copy of that Root stands. The lambda reads item when it runs, so it may be called only
    // after put has returned true.
    auto announce = [&](bool grounded) {
        BuildRequestEventArgs args;
        args.RootGuid = parent->GUID.ToString();
        args.MultiblockGuid = item->GUID.ToString();
        args.ItemType = item->ItemType;
        args.RelativePosition = parent->transform()->InverseTransformPoint(item->transform()->position());
        args.RelativeRotation = item->transform()->localRotation();
        args.IsGrounded = grounded;
        args.ConnectionGuids = connectionGuids;
        args.ModUuid = IsModBlock ? ModUuid : std::string();
        args.ModName = modName;
        args.ModInfo = modInfo;
        EventBus::DispatchEvent("MultiblockCreated", args);
    };
    // Copied now so that the later log calls need not read the item.
    const ItemType placedType = item->ItemType;
    // Put before announcing: peers hear only of an item that really stands, and a taken cell has
    // destroyed the item, so nothing may read it after a refused Put.
    const auto put = [&](Root& on) {
        if (on.PutAndRecalculateMass(*item, true)) return true;
        Debug::Log("BlockPlacementTool: the cell is taken, nothing placed");
        return false;
    };
    if (onGround) {
        item->SetRoot(parent);
        item->SetGrounded(true);
        if (!put(*parent)) return;
        announce(true);
    } else if (targetBlock->IsThereBearing(*made)) {
        // Hit point plus normal lies one unit out from the aimed face, which makes the side lookup
        // pick that face and not a neighbouring one.
        const BlockSide side = targetBlock->GetSideByPosition(PreviewControl->LastHitPoint + PreviewControl->LastHitNormal);
        // A suspension cannot hang on a bearing, and a side that already has a joint takes no
        // second part.
        if (item->ItemType == ItemType::Suspension || targetBlock->GetJointBySide(side)) {
            Debug::Log("Destroy new item cant add to this bearing");
            DestroyImmediate(made);
            return;
        }
        Debug::Log("AddMultiblockToBearing");
        // AttachToBearing can destroy the item and returns nothing, so this Ref is how the caller
        // learns of it: it tests false once the item is gone.
        const Ref<MultiBlock> alive(item);
        AttachToBearing(*targetBlock, *item, side, true, {}, 0, ModUuid, connectionGuids);
        if (!alive) return;  // no bearing there: the item went
        LogPlacement("place mb on bearing", placedType);
        // item->Root is now the new Root made by AttachToBearing, not parent. For a local item
        // that method leaves the Put to this line; for a peer's item it does the Put itself.
        if (Root* on = item->Root.get(); on && !put(*on)) return;
    } else {
        item->SetRoot(parent);
        Debug::Log("Multiblock Created");
        if (!put(*parent)) return;
        announce(false);
    }
    // Runs after a successful Put in each of the three ways, so the script's OnPlace never sees an
    // item that was refused.
    if (SimpleModBlock* mod = placedMod.get())
        if (IModScriptHost* host = mod->ScriptHost()) host->OnPlace();
    // A placement on a bearing logs two events, this one and "place mb on bearing".
    LogPlacement("place mb", placedType);
}

// Checks what can fail first, then makes the Root, poses it, moves the item under it and hangs it
// on the bearing. When the bearing, the base Root or the peer's GUID is missing or bad, the item
// is destroyed, so a caller must not use its reference without checking. The last part differs: a
// local item is announced, a peer's item is put and registered.
void BlockPlacementTool::AttachToBearing(Block& baseBlock, MultiBlock& item, BlockSide side, bool local,
                                         const std::string& rootGuid, int32_t onlineRootId,
                                         const std::string& modUuid, const std::vector<std::string>& connectionGuids) {
    Debug::Log("add multiblock to bearing");
    GameObject* bearingObject = baseBlock.GetBearingBySide(side);
    Root* baseRoot = baseBlock.Root.get();
    if (!bearingObject || !baseRoot) {
        Debug::LogError("AttachToBearing: no bearing on that side");
        DestroyImmediate(item.gameObject());  // its destruction unregisters it
        return;
    }

    // A peer's Root identity is checked before anything is made: a bad one drops the message and the
    // item made for it, so no Root without its peers' name is left behind.
    std::optional<SerializableGuid> peerGuid;
    if (!local) {
        peerGuid = SerializableGuid::FromString(rootGuid);
        if (!peerGuid) {
            Debug::LogWarning("AttachToBearing: bad root guid '" + rootGuid + "', message dropped");
            DestroyImmediate(item.gameObject());
            return;
        }
    }

    // peerGuid is read only when local is false, and in that case the check above has made sure it
    // holds a value.
    const BearingRoot made =
        BearingRoot::Create(*baseRoot, local ? SerializableGuid(Guid::NewGuid()) : *peerGuid, !local, onlineRootId);
    GameObject* rootObject = made.Object;
    Root* root = made.Root;

    // The Root gets its pose before the item is parented with its world pose kept. In the other
    // order, moving the Root would carry the item away from where the ghost stood.
    rootObject->transform()->SetPositionAndRotation(baseRoot->transform()->position(), baseBlock.transform()->rotation());
    item.transform()->SetParent(rootObject->transform(), true);
    item.SetRoot(root);
    root->MultiblockAttachedToBearing = &item;
    Debug::Log("mb attached to bearing set " + item.gameObject()->name());

    HangOnBearing(made, side, baseBlock, *baseRoot, *bearingObject);
    // On a held machine the new part is held with it.
    if (Rigidbody* baseBody = baseRoot->Rigidbody.get())
        if (GravityTool* gravity = GravityTool::Instance(); baseBody->isKinematic() && gravity && gravity->IsLifting())
            if (Rigidbody* body = root->Rigidbody.get()) gravity->TrackRigidbody(*body);

    if (local) {
        const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
        if (!online) Debug::Log("NO ONLINE PLAY ROOT FOUND");
        Debug::Log("Send MultiblockCreatedOnBearing");
        MultiBlockPlacedEventArgs args;
        args.RootGuid = root->GUID.ToString();
        if (const MultiBlock* base = baseBlock.MultiBlock.get()) args.BearingMultiblockGuid = base->GUID.ToString();
        args.BlockIndex = baseBlock.Index;
        args.Side = side;
        args.ItemType = item.ItemType;
        // Measured in the base Root's frame, although the item now sits under the new Root.
        args.RelativePosition = baseRoot->transform()->InverseTransformPoint(item.transform()->position());
        // This is the turn that leads from the base block's rotation to the item's: relative *
        // base = item. With the base at 90 degrees about up and the item at 120, it is 30 degrees
        // about up. A receiver must multiply in the same order.
        args.RelativeRotation = item.transform()->rotation() * Quaternion::Inverse(baseBlock.transform()->rotation());
        args.ConnectionGuids = connectionGuids;
        args.OnlineRootId = online ? online->Id : 0;
        args.MultiblockGuid = item.GUID.ToString();
        args.ModUuid = modUuid;
        EventBus::DispatchEvent("MultiblockCreatedOnBearing", args);
    } else {
        // Registration waits for the Put, because a refused Put has destroyed the item. A local
        // item was already registered in Use.
        if (!root->PutAndRecalculateMass(item, true)) {
            Debug::LogWarning("AttachToBearing: the cell is taken, nothing placed");
            return;
        }
        MultiBlockRefEventArgs registered;
        registered.MultiBlock = &item;
        EventBus::DispatchEvent("RegisterMultiblock", registered);
    }
}
