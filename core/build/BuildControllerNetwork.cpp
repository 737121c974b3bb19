// Build controller: building from the network and from mods.
#include <set>
#include <string>
#include <vector>

#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/build/BuildToolHooks.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/connections/Connection.h"
#include "core/tools/DragPlaceTool.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/SpawnItemEventArgs.h"
#include "core/events/TwoStringEventArgs.h"
#include "core/world/SoundsManager.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace {


// An empty list passes. Callers run this before creating anything, so one bad text rejects the
// whole record instead of leaving an item with half its identities.
bool ParsesAll(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        if (!SerializableGuid::FromString(t)) return false;
    return true;
}

// A record names a GUID to build under: it must parse and be free.
bool FreeItemGuid(const std::string& text, const char* what) {
    // The callers later dereference SerializableGuid::FromString on the same text without a check,
    // and this test is what makes that valid. Do not move creation ahead of it.
    if (!SerializableGuid::FromString(text)) {
        Debug::LogWarning(std::string(what) + ": bad item guid " + text + ", nothing built");
        return false;
    }
    if (MultiblocksManager* registry = MultiblocksManager::Instance(); registry && registry->GetMultiBlock(text)) {
        // A second item under a live GUID would take the live item's registration with it.
        Debug::LogWarning(std::string(what) + ": item " + text + " exists already, nothing built");
        return false;
    }
    return true;
}

// Gives null alike for a missing registry, a malformed text and an unknown GUID, so callers need
// only one test.
MultiBlock* FindItem(const std::string& text) {
    MultiblocksManager* registry = MultiblocksManager::Instance();
    if (!registry || !SerializableGuid::FromString(text)) return nullptr;
    return registry->GetMultiBlock(text);
}

// The cell `index` of `item`, when the index and side are in range.
Block* CellOf(MultiBlock* item, int32_t index, BlockSide side) {
    // The side is only checked, it does not choose the cell. With 3 blocks, index 2 and side 5
    // return Blocks[2], while index 3, index -1 or side 6 return null. The entry itself may also
    // be null, so callers test the result.
    const int s = static_cast<int>(side);
    if (!item || index < 0 || index >= static_cast<int32_t>(item->Blocks.size()) || s < 0 || s > 5) return nullptr;
    return item->Blocks[static_cast<size_t>(index)].get();
}

// Callers set the connection's GUID first, so the listeners of this event see the final identity
// and not the template's.
void RegisterConnection(Connection& c) {
    ConnectionEventArgs args;
    args.Connection = &c;
    EventBus::DispatchEvent("RegisterConnection", args);
}

// To be called once the item has its GUID, for the same reason as with connections: listeners
// receive the item itself and can read its identity at once.
void RegisterItem(MultiBlock& item) {
    MultiBlockRefEventArgs args;
    args.MultiBlock = &item;
    EventBus::DispatchEvent("RegisterMultiblock", args);
}

// The connection points take the record's identities, in order; surplus on either side is left.
void AssignConnectionGuids(MultiBlock& item, const std::vector<std::string>& guids) {
    // Points and GUIDs are paired by position, so the order of GetConnections has to agree with
    // the order in the record. With 4 points and 3 GUIDs, points 0 to 2 are assigned and
    // registered, and point 3 gets neither.
    const std::vector<Connection*> points = item.GetConnections();
    for (size_t i = 0; i < points.size() && i < guids.size(); ++i) {
        if (auto g = SerializableGuid::FromString(guids[i])) points[i]->GUID = *g;
        RegisterConnection(*points[i]);
    }
}

// A copy of the template made inactive, so that its creation hooks run only once its identity is
// set (`ready` runs in between); the template keeps its own active state.
MultiBlock* CreateItem(const std::string& path, Transform* parent, const Vector3& position, const Quaternion& rotation,
                       bool holdActivation, const std::function<void(MultiBlock&)>& ready) {
    // The loaded prototype is the shared template and not a private copy, so whatever is changed
    // on it here has to be put back.
    GameObject* prototype = Resources::Load(path);
    if (!prototype) return nullptr;
    const bool wasActive = prototype->activeSelf();
    // A copy takes over the active state of its source, so switching the template off for a moment
    // makes the copy start out inactive.
    if (holdActivation && wasActive) prototype->SetActive(false);
    GameObject* made = Instantiate(prototype, position, rotation, parent);
    // Restored directly after the copy and ahead of every early return below; otherwise a failed
    // creation would leave the template switched off for later builds.
    if (holdActivation) prototype->SetActive(wasActive);
    MultiBlock* item = made ? made->GetComponent<MultiBlock>() : nullptr;
    if (!item) {
        // A copy without an item component is of no use to the callers, who only get null back, so
        // it is removed here.
        if (made) DestroyImmediate(made);
        Debug::LogError("template " + path + " has no item");
        return nullptr;
    }
    // The identity is written here, before the activation below. With holdActivation false the
    // copy may be active already when this runs.
    ready(*item);
    // The copy gets the state the template had, not plain true, so a template that is kept
    // inactive yields an inactive item.
    if (holdActivation) made->SetActive(wasActive);
    return item;
}

// The template of a drag tool's frame block, when the kind's tool is one.
std::optional<std::string> DragPath(const BuildController& controller, ItemType type) {
    // The cast gives null both for a kind without a tool and for a tool of another class, so both
    // come back as "no path".
    const auto* drag = dynamic_cast<const DragPlaceTool*>(controller.GetTool(type));
    if (!drag) return std::nullopt;
    return std::string(ItemRegistrationTable::kItemsFolder) + drag->TemplateName;
}

std::optional<std::string> PlacementPath(const BuildController& controller, ItemType type) {
    const IBuildTool* tool = controller.GetTool(type);
    if (!tool || !BuildToolHooks::PlacementTemplate) return std::nullopt;
    // The hook gives a name relative to the items folder, or nothing when the tool places no
    // template. The folder is put in front without adding a separator, and an empty result passes
    // through unchanged.
    auto path = BuildToolHooks::PlacementTemplate(*tool);
    if (path) *path = std::string(ItemRegistrationTable::kItemsFolder) + *path;
    return path;
}

// Items of other kinds pass untouched, so the build handlers can call this for every item without
// testing the kind.
void InitMod(MultiBlock& item, const std::string& uuid, const std::string& name, const std::string& info) {
    if (IsModKind(item.ItemType) && BuildToolHooks::InitModItem) BuildToolHooks::InitModItem(item, uuid, name, info);
}

// Called from the ready callbacks, so on the network paths it takes effect before the item is
// activated.
void HoldSuspension(MultiBlock& item) {
    if (item.ItemType == ItemType::Suspension && BuildToolHooks::ClearSuspensionSend)
        BuildToolHooks::ClearSuspensionSend(item);
}

}  // namespace

// The handlers share one order: resolve the template, check what the record names, create, assign
// identities, then attach to a root, cell or item. The checks come first because a record refused
// after creation would leave objects behind to clean up.
void BuildController::AddBuildListeners() {
    listeners_.push_back(EventBus::AddListener(
        "OnBuildFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<SpawnItemEventArgs>();
            if (!args) return;
            Transform* frame = args->RootTransform;
            // The event carries a transform, and the root has to sit on that same object. A
            // transform without a Root ends in the "nothing was built" exit.
            Root* root = frame ? frame->GetComponent<Root>() : nullptr;
            // The placement template is preferred; the frame block of a drag tool is used only
            // when the kind has none.
            auto path = PlacementPath(*this, args->ItemType);
            if (!path) path = DragPath(*this, args->ItemType);
            if (!path || !root) {
                Debug::Log("WARNING! nothing was built");
                return;
            }
            if (!FreeItemGuid(args->MultiblockGuid, "build from network")) return;
            if (!ParsesAll(args->ConnectionGuids)) {
                Debug::LogWarning("build from network: bad connection guid, nothing built");
                return;
            }
            // Position and rotation in the record are relative to the root. With an unrotated,
            // unscaled root at (10, 0, 0), a relative position of (1, 2, 3) becomes (11, 2, 3) in
            // the world.
            MultiBlock* item = CreateItem(*path, frame, frame->TransformPoint(args->RelativePosition),
                                          frame->rotation() * args->RelativeRotation, true, [&](MultiBlock& made) {
                                              // The local rotation is written straight from the
                                              // record, so it does not depend on how the world
                                              // rotation passed above is turned back into a local
                                              // one.
                                              made.transform()->SetLocalRotation(args->RelativeRotation);
                                              made.GUID = *SerializableGuid::FromString(args->MultiblockGuid);
                                              HoldSuspension(made);
                                          });
            if (!item) return;
            // From here the order matters: mod data and connection identities are set before the
            // item is registered, and the item knows its root and grounded state before it is put
            // into that root.
            InitMod(*item, args->ModUuid, args->ModName, args->ModInfo);
            AssignConnectionGuids(*item, args->ConnectionGuids);
            RegisterItem(*item);
            item->SetRoot(root);
            item->SetGrounded(args->IsGrounded);
            // The sender decides whether the mass is recalculated with this item. Both calls
            // report a taken cell by returning false.
            const bool placed = args->RecalculateMass ? root->PutAndRecalculateMass(*item, args->CombineMeshes)
                                                      : root->Put(*item, args->CombineMeshes);
            if (!placed) Debug::LogWarning("build from network: the cell is taken, nothing built");
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "BuildFromMod",
        [this](const EventArgs& e) {
            const auto* args = e.As<BuildFromModEventArgs>();
            if (!args) return;
            // Here the event names the root itself, so the frame is taken from it and not the
            // other way round as in the network handler.
            Root* root = args->Root;
            auto path = PlacementPath(*this, args->ItemType);
            if (!path) path = DragPath(*this, args->ItemType);
            if (!path || !root) {
                Debug::Log("WARNING! nothing was built");
                return;
            }
            // The item's own GUID still comes from the event and must be free, although its
            // connection points get fresh ones below.
            if (!FreeItemGuid(args->MultiblockGuid, "build from mod")) return;
            Transform* frame = root->transform();
            // holdActivation is false, so the template's state is left alone, and the callback
            // runs on a copy that already has that state.
            MultiBlock* item = CreateItem(*path, frame, frame->TransformPoint(args->RelativePosition),
                                          frame->rotation() * args->RelativeRotation, false, [&](MultiBlock& made) {
                                              made.transform()->SetLocalRotation(args->RelativeRotation);
                                              made.GUID = *SerializableGuid::FromString(args->MultiblockGuid);
                                              HoldSuspension(made);
                                          });
            if (!item) return;
            InitMod(*item, args->ModUuid, args->ModName, args->ModInfo);
            // A mod's items are new things: their connection points get new identities.
            for (Connection* c : item->GetConnections()) {
                // The new GUID is set before the point is registered, so no two items from the
                // same template register their points under the template's identity.
                c->GUID = Guid::NewGuid();
                RegisterConnection(*c);
            }
            RegisterItem(*item);
            item->SetRoot(root);
            // Unlike the network handler, this reads no flags from the event: it goes through Put
            // with true where the other passes CombineMeshes.
            if (!root->Put(*item, true)) Debug::Log("build from mod: the cell is taken, nothing built");
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "OnBuildMultiblockOnBearingFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<MultiBlockPlacedEventArgs>();
            if (!args) return;
            Debug::Log("OnBuildMultiblockOnBearingFromNetwork");
            MultiBlock* carrier = FindItem(args->BearingMultiblockGuid);
            // There is no fallback to a drag tool's template here. Rows of frame blocks are
            // handled by the next listener, which accepts only those.
            const auto path = PlacementPath(*this, args->ItemType);
            if (!carrier || !path || !BuildToolHooks::AttachToBearing) return;
            Block* cell = CellOf(carrier, args->BlockIndex, args->Side);
            // The new item is placed relative to the root that carries the cell, so a cell without
            // a root is refused like a missing one.
            Root* carrying = cell ? cell->Root.get() : nullptr;
            if (!cell || !carrying) {
                Debug::LogWarning("build on bearing from network: no cell " + std::to_string(args->BlockIndex) +
                                  " side " + std::to_string(static_cast<int>(args->Side)) + ", nothing built");
                return;
            }
            if (!FreeItemGuid(args->MultiblockGuid, "build on bearing from network")) return;
            // RootGuid is the identity handed on for the root at the bearing. It is checked along
            // with the connection GUIDs while there is still nothing to undo.
            if (!SerializableGuid::FromString(args->RootGuid) || !ParsesAll(args->ConnectionGuids)) {
                Debug::LogWarning("build on bearing from network: bad guid, nothing built");
                return;
            }
            // The item is made without a parent. Its position is relative to the carrying root,
            // but its rotation is relative to the cell, with the relative factor on the left: the
            // cell's rotation applies first, then the relative one about the world axes. Swapping
            // the factors gives another orientation, for example when one is a quarter turn about
            // X and the other about Y.
            MultiBlock* item = CreateItem(*path, nullptr, carrying->transform()->TransformPoint(args->RelativePosition),
                                          args->RelativeRotation * cell->transform()->rotation(), true,
                                          [&](MultiBlock& made) {
                                              made.GUID = *SerializableGuid::FromString(args->MultiblockGuid);
                                              HoldSuspension(made);
                                          });
            if (!item) return;
            AssignConnectionGuids(*item, args->ConnectionGuids);
            InitMod(*item, args->ModUuid, args->ModName, args->ModInfo);
            // This handler does no RegisterItem, SetRoot or Put itself. The item is handed over
            // with its identities set, together with the root GUID and online id the sender chose.
            BuildToolHooks::AttachToBearing(*cell, *item, args->Side, false, args->RootGuid, args->OnlineRootId, {}, {});
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "OnBuildMultiblocksOnBearingFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<BuildMultiblockArgs>();
            if (!args) return;
            MultiBlock* carrier = FindItem(args->BearingMultiblockGuid);
            const auto path = DragPath(*this, args->ItemType);
            if (!carrier || !path) return;
            // Everything a peer's row names is checked before anything is made.
            Block* cell = CellOf(carrier, args->BlockIndex, args->Side);
            Root* carrying = cell ? cell->Root.get() : nullptr;
            const size_t n = args->MultiblockGuids.size();
            // The number of item GUIDs sets the length, and the other arrays are indexed by it in
            // the loop below. With 3 GUIDs, 3 positions and 2 rotations, the last step would read
            // past the end, so the row is refused.
            if (!cell || !carrying || n == 0 || args->RelativePositions.size() != n || args->RelativeRotations.size() != n) {
                Debug::LogWarning("row on bearing from network: no cell " + std::to_string(args->BlockIndex) +
                                  " or arrays of unequal length, nothing built");
                return;
            }
            std::set<std::string> seen;
            // The registry knows only items that exist, so it cannot notice a GUID that occurs
            // twice within this row; the set does. Either case refuses the whole row.
            for (const std::string& guid : args->MultiblockGuids)
                if (!FreeItemGuid(guid, "row on bearing from network") || !seen.insert(guid).second) return;
            if (!SerializableGuid::FromString(args->RootGuid)) {
                Debug::LogWarning("row on bearing from network: bad root guid, nothing built");
                return;
            }
            // Membership is decided on the text, so the attached GUID must be written exactly as
            // it is in the list. The loop below compares the same way.
            if (!seen.contains(args->AttachedMultiblockGuid)) {
                // The row would hang in no Root at all.
                Debug::Log("multiblockAttachedToBearing null");
                return;
            }
            std::vector<MultiBlock*> items;
            MultiBlock* attached = nullptr;
            // Taken once before the loop, so the whole row is turned from one and the same cell
            // rotation.
            const Quaternion cellRotation = cell->transform()->rotation();
            for (size_t i = 0; i < n; ++i) {
                MultiBlock* item = CreateItem(*path, nullptr, carrying->transform()->TransformPoint(args->RelativePositions[i]),
                                              args->RelativeRotations[i] * cellRotation, true, [&](MultiBlock& made) {
                                                  made.GUID = *SerializableGuid::FromString(args->MultiblockGuids[i]);
                                              });
                // A failed item is left out and the rest of the row goes on. Only the loss of the
                // attached item makes the whole row fail.
                if (!item) continue;
                items.push_back(item);
                if (args->MultiblockGuids[i] == args->AttachedMultiblockGuid) attached = item;
            }
            // With no attached item the call is skipped by the short circuit. In both failure
            // cases the items made so far are destroyed, since they were created without a parent
            // and got no root to belong to.
            if (!attached || !DragPlaceTool::CreateRootWithMultiblocks(*cell, items, attached, args->Side, false,
                                                                       args->RootGuid, args->OnlineRootId)) {
                Debug::Log("multiblockAttachedToBearing null");
                for (MultiBlock* item : items) DestroyImmediate(item->gameObject());
            }
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "CreateBearingFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<BearingNetworkArgs>();
            // A kind without a tool on this controller is not built, here as in the other
            // handlers.
            if (!args || !GetTool(ItemType::Bearing)) return;
            MultiBlock* item = FindItem(args->MultiblockGuid);
            if (!item) return;
            Block* cell = CellOf(item, args->BlockIndex, args->Side);
            // Parsed before the bearing is made, so the dereference below is valid and no bearing
            // is left standing with the template's connection identity.
            const auto connectionGuid = SerializableGuid::FromString(args->ConnectionGuid);
            if (!cell || !connectionGuid) {
                Debug::LogWarning("bearing from network: no such cell or a bad connection guid, nothing built");
                return;
            }
            Transform* frame = cell->transform();
            GameObject* made =
                Instantiate(ItemRegistrationTable::kBearingTemplatePath, frame, frame->TransformPoint(args->Position),
                            frame->rotation());
            if (!made) return;
            // The copy starts with the cell's rotation, and this replaces the local part with the
            // record's. The position needs no such step, as it was converted to world space above.
            made->transform()->SetLocalRotation(args->Rotation);
            // A template without a connection is accepted: the bearing is still set on the cell,
            // and nothing is registered for it.
            if (Connection* c = made->GetComponentInChildren<Connection>(true)) {
                c->GUID = *connectionGuid;
                RegisterConnection(*c);
            }
            cell->SetBearing(made);
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "DecorationCreateFromNetwork",
        [this](const EventArgs& e) {
            const auto* args = e.As<DecorationEventArgs>();
            const ItemRegistrationRow* row = args ? ItemRegistrationTable::Find(args->ItemType) : nullptr;
            // The kind must have a table row, that row must belong to the decoration tool, and
            // this controller must have the tool. A null event falls out here as well, because row
            // is then null.
            if (!row || row->Tool != BuildToolKind::Decoration || !GetTool(args->ItemType)) return;
            MultiBlock* item = FindItem(args->MultiblockGuid);
            if (!item) return;
            const auto guid = SerializableGuid::FromString(args->DecorationGuid);
            if (!guid) {
                Debug::LogWarning("decoration from network: bad guid " + args->DecorationGuid + ", nothing built");
                return;
            }
            Transform* frame = item->transform();
            GameObject* made = Instantiate(std::string(ItemRegistrationTable::kItemsFolder) + std::string(row->TemplateName),
                                           frame, frame->TransformPoint(args->RelativePosition), frame->rotation());
            // One test covers both a template that could not be created and one without a
            // Decoration; only the second leaves an object to remove.
            Decoration* decoration = made ? made->GetComponent<Decoration>() : nullptr;
            if (!decoration) {
                if (made) DestroyImmediate(made);
                return;
            }
            made->transform()->SetLocalRotation(args->RelativeRotation);
            decoration->GUID = *guid;
            // The link is made in both directions. DeleteByHitInfo relies on the back pointer to
            // find the carrier, both for the loading check and for the GUID it announces.
            item->Decorations.emplace_back(decoration);
            decoration->MultiBlock = item;
            if (decoration->PlaceSound) SoundsManager::Play(decoration->PlaceSound, made->transform()->position(), 1.0f);
            // The item's content has changed, so its cached hash no longer fits. It is cleared
            // last, after the decoration has been added.
            item->ClearCachedHash();
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "ConnectionsConnectedFromNetwork",
        [](const EventArgs& e) {
            const auto* args = e.As<TwoStringEventArgs>();
            if (!args) return;
            Debug::Log("connections connected from network");
            // Both texts go to the hook as received. No GUID is parsed here, unlike in the
            // handlers that build something, so the hook has to cope with malformed ones.
            if (BuildToolHooks::ConnectByGuid) BuildToolHooks::ConnectByGuid(args->First, args->Second);
        },
        this));
    listeners_.push_back(EventBus::AddListener(
        "ConnectionsDisconnectedFromNetwork",
        [](const EventArgs& e) {
            const auto* args = e.As<TwoStringEventArgs>();
            if (args && BuildToolHooks::DisconnectByGuid) BuildToolHooks::DisconnectByGuid(args->First, args->Second);
        },
        this));
}
