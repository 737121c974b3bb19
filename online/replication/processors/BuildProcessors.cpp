/*
 * Turns build events from the network into changes of the local machines. Register ties each event
 * code to a handler, which reads its values by position and checks them before it acts on them.
 * Handlers of single build actions pass the checked values on as local EventBus events. The
 * handler for item lists works differently: it compares each item with what is here and builds it,
 * moves it or brings its parts and settings in line. After a list, the Root's mass is recalculated
 * and its group's hash check starts again.
 */
#include "online/replication/processors/BuildProcessors.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/logic/Timer.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/shield/Shield.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/SerializableGuid.h"
#include "core/bearings/Bearing.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/Connection.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/ConnectionIdEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/SpawnItemEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/records/MultiblockData.h"
#include "core/records/extras/ControllerExtra.h"
#include "core/records/extras/FlashLightsExtra.h"
#include "core/records/extras/GasEngineExtra.h"
#include "core/records/extras/HoverExtra.h"
#include "core/records/extras/MortarExtra.h"
#include "core/records/extras/SensorExtra.h"
#include "core/records/extras/ShieldExtra.h"
#include "core/records/extras/SignExtra.h"
#include "core/records/extras/SpeechBlockExtra.h"
#include "core/records/extras/SuspensionExtra.h"
#include "core/records/extras/SwitchExtra.h"
#include "core/records/extras/ThrusterExtra.h"
#include "core/records/extras/TimerExtra.h"
#include "engine/net/CustomTypes.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"
#include "online/session/detail/DeviceLimits.h"
#include "online/session/detail/DeviceSettings.h"
#include "online/session/detail/PointPairEvent.h"
#include "online/session/GroupsManager.h"
#include "saves/restore/LevelRestoreHooks.h"

namespace {

using namespace session_detail;
using M = OnlinePlayManager;

// Files a factory and not an object: each call of it makes a new P, so a handler cannot count on
// state from an earlier event.
template <class P>
void Add(uint8_t code) {
    M::RegisterProcessor(code, [] { return std::make_unique<P>(); });
}

// Parses the text and prints it again, so that two spellings of one GUID become the same string;
// the helpers below compare GUIDs as text. None when the text is no GUID.
std::optional<std::string> CanonicalGuid(const std::string& text) {
    const std::optional<Guid> g = Guid::Parse(text);
    if (!g) return std::nullopt;
    return g->ToString();
}

// The connection point of a mounted bearing (on the bearing template's top object).
Connection* PointOf(const Bearing& bearing) {
    // Falls back from the named top object to the bearing's parent, and to the bearing itself when
    // it has no parent. The result can be null, so callers test it.
    GameObject* top = bearing.RootObject.get();
    if (!top) {
        Transform* parent = bearing.transform()->parent();
        top = parent ? parent->gameObject() : bearing.gameObject();
    }
    return top->GetComponentInChildren<Connection>(true);
}

// Gives a point another GUID and files it under that one.
void Rekey(Connection& point, const std::string& guid) {
    // Kept because the old entry has to be removed under the old GUID, and the next lines
    // overwrite it. A text that is no GUID leaves the point and its registration as they were.
    const SerializableGuid previous = point.GUID;
    const std::optional<SerializableGuid> next = SerializableGuid::FromString(guid);
    if (!next) return;
    // With an unchanged GUID there is nothing to unregister, but the point is still registered
    // below.
    if (previous.ToString() != guid) {
        ConnectionIdEventArgs old;
        old.ConnectionGuid = previous.ToString();
        EventBus::DispatchEvent("UnregisterConnection", old);
    }
    point.GUID = *next;
    ConnectionEventArgs registered;
    registered.Connection = &point;
    EventBus::DispatchEvent("RegisterConnection", registered);
}

void ApplyColours(MultiBlock& item, const std::vector<Color>& colors) {
    // An empty list means that no colours were given, not that the paint should go.
    if (colors.empty()) return;
    const size_t wanted = item.Paintables.size() + item.StandardPainters.size();
    if (colors.size() != wanted)
        Debug::LogWarning("item " + item.GUID.ToString() + ": " + std::to_string(colors.size()) + " colours for " +
                          std::to_string(wanted) + " painted parts, painted as far as both reach");
    // One index runs through both lists, Paintables first. With three Paintables, two painters and
    // four colours, colours 0 to 2 go to the Paintables, colour 3 to the first painter, and the
    // second painter keeps its paint.
    size_t k = 0;
    for (const auto& p : item.Paintables) {
        if (k >= colors.size()) break;
        // A part that no longer exists still uses up its colour, so the parts after it keep
        // theirs.
        if (Paintable* paintable = p.get()) paintable->Paint(colors[k]);
        ++k;
    }
    for (const auto& p : item.StandardPainters) {
        if (k >= colors.size()) break;
        if (StandardPainter* painter = p.get()) painter->Paint(colors[k]);
        ++k;
    }
    item.ClearCachedHash();
}

// Brings the item's bearings in line with the data in two passes: the first adopts or creates one
// for each usable entry, the second asks for the deletion of those no entry claimed. The count
// alone decides whether there is work; with equal numbers nothing is compared.
void ApplyBearings(MultiBlock& item, const std::vector<BearingData>& bearings) {
    if (item.GetBearingsCount() == static_cast<int>(bearings.size())) return;
    item.ClearCachedHash();
    // Starts with every bearing on the item. Entries strike theirs off, first by GUID and then by
    // side, and what remains at the end is surplus.
    std::vector<Bearing*> left = item.GetListOfBearings();
    for (const BearingData& data : bearings) {
        // Done before the entry is checked, so a bearing whose GUID is named stays even if its
        // entry is skipped below.
        std::erase_if(left, [&](Bearing* b) {
            const Connection* point = PointOf(*b);
            return point && point->GUID.ToString() == data.Guid;
        });
        const int side = static_cast<int>(data.Side);
        // The range tests must come first, as the last test uses the index to look for an empty
        // cell.
        if (data.BlockIndex < 0 || data.BlockIndex >= static_cast<int32_t>(item.Blocks.size()) || side < 0 ||
            side > session_detail::kBlockSideMax || !item.Blocks[static_cast<size_t>(data.BlockIndex)]) {
            Debug::LogWarning("bearing skipped: cell " + std::to_string(data.BlockIndex) + " side " +
                              std::to_string(side) + " is not on item " + item.GUID.ToString());
            continue;
        }
        if (!SerializableGuid::FromString(data.Guid)) {
            Debug::LogWarning("bearing skipped: bad connection GUID on item " + item.GUID.ToString());
            continue;
        }
        Block& block = *item.Blocks[static_cast<size_t>(data.BlockIndex)];
        Bearing* bearing = nullptr;
        // A bearing already on this side is reused, so a side does not get a second one.
        if (GameObject* present = block.GetBearingBySide(data.Side)) {
            Debug::Log("bearing nut null");
            bearing = present->GetComponentInChildren<Bearing>(true);
            // The side's bearing is the data's bearing under another GUID: it takes the data's and stays.
            if (bearing) {
                std::erase(left, bearing);
                if (Connection* point = PointOf(*bearing); point && point->GUID.ToString() != data.Guid)
                    Rekey(*point, data.Guid);
            }
        } else {
            // RelativePosition is in the block's space and Instantiate is given a world position,
            // hence TransformPoint. The rotation goes in as identity and is then set as a local
            // one.
            Transform* frame = block.transform();
            GameObject* made = Instantiate(LevelRestoreHooks::kBearingTemplatePath, frame,
                                           frame->TransformPoint(data.RelativePosition), Quaternion::identity);
            if (!made) continue;
            made->transform()->SetLocalRotation(data.RelativeRotation);
            // The new point gets the data's GUID and is registered under it, so it can be found by
            // the same GUID as at the sender.
            if (Connection* point = made->GetComponentInChildren<Connection>(true)) Rekey(*point, data.Guid);
            block.SetBearing(made);
            bearing = made->GetComponentInChildren<Bearing>(true);
            if (Paintable* paint = bearing ? bearing->GetComponent<Paintable>() : nullptr) paint->Paint(data.Color);
        }
        if (!bearing) continue;
        // Adopted and new bearings meet here, so both take their index and turning direction from
        // the data.
        bearing->SetIndex(data.Index);
        block.SetMultiplierBySide(data.Side, data.RotationWay);
        bearing->UpdateRotationIcon();
    }
    // Bearings here that the data lacks; gathered first, each delete changes the lists.
    std::vector<BearingNetworkArgs> extra;
    for (const Bearing* b : left) {
        const Block* block = b->ParentBlock.get();
        // The delete event names a bearing by item, block index and side, so one without a block
        // cannot be addressed.
        if (!block) continue;
        BearingNetworkArgs a;
        a.MultiblockGuid = item.GUID.ToString();
        a.BlockIndex = block->Index;
        a.Side = b->Side;
        extra.push_back(std::move(a));
    }
    for (const BearingNetworkArgs& a : extra) EventBus::DispatchEvent("DeleteBearingFromNetwork", a);
}

// Adds what the data has and the item lacks, repaints what differs, then removes what the data
// does not name. An empty list therefore removes all the decorations.
void ApplyDecorations(MultiBlock& item, const std::vector<DecorationData>& decorations) {
    std::set<std::string> named;
    for (const DecorationData& data : decorations) {
        const std::optional<std::string> guid = CanonicalGuid(data.Guid);
        if (!guid) {
            Debug::LogWarning("decoration skipped: bad GUID on item " + item.GUID.ToString());
            continue;
        }
        // Stored in canonical form, since the removal below looks up GUIDs printed by ToString.
        named.insert(*guid);
        if (Decoration* present = item.GetDecoration(*guid)) {
            Paintable* paint = present->Paintable.get();
            // Painting, and with it the clearing of the hash, happens only on a real difference,
            // so a repeated list costs little here.
            if (paint && !paint->Color.ExactlyEquals(data.Color)) {
                paint->Paint(data.Color);
                item.ClearCachedHash();
            }
            continue;
        }
        // The event carries no colour. A new decoration gets the data's colour when a later list
        // finds it present.
        DecorationEventArgs a;
        a.MultiblockGuid = item.GUID.ToString();
        a.DecorationGuid = *guid;
        a.ItemType = data.ItemType;
        a.RelativePosition = data.RelativePosition;
        a.RelativeRotation = data.RelativeRotation;
        EventBus::DispatchEvent("DecorationCreateFromNetwork", a);
    }
    // A copy, so the walk does not depend on the item's own list staying unchanged while
    // decorations are destroyed. Those just created are safe from removal, as their GUIDs are in
    // `named`.
    const std::vector<Ref<Decoration>> present = item.Decorations;
    for (auto it = present.rbegin(); it != present.rend(); ++it) {
        Decoration* d = it->get();
        if (!d || named.contains(d->GUID.ToString())) continue;
        d->BeforeDestroy();
        Destroy(d->gameObject());
    }
}

// Answers whether the text could be parsed, not whether something changed: the callbacks below
// skip an item without the fitting device, and the result is still true. R needs a static Parse
// that returns an optional.
template <class R, class Apply>
bool WithExtra(const std::string& text, Apply apply) {
    const std::optional<R> record = R::Parse(text);
    if (!record) return false;
    apply(*record);
    return true;
}

}  // namespace

// The handlers read their values by position, so each code has to stay with the handler that knows
// its layout.
void BuildProcessors::Register() {
    Add<BuildFromNetworkEventHandler>(M::MultiblockCreatedEvent);
    Add<BuildOnBearingEventHandler>(M::MultiblocksCreatedOnBearingEvent);
    Add<DeleteFromNetworkProcessor>(M::MultiblockDeleteEvent);
    Add<ConnectionsConnectedEventHandler>(M::ConnectionsConnectedEvent);
    Add<DecorationCreateEventHandler>(M::DecorationCreatedEvent);
    Add<BuildFromNetworkProcessor>(M::MasterSendListOfMultiblocksDataEvent);
}

void BuildFromNetworkEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto root = c.Guid(0);
    const auto item = c.Guid(1);
    // Limited to the known item types, so the cast to ItemType further down gives a valid one.
    const auto kind = c.IntIn(2, 0, kItemTypeCount - 1);
    const auto position = c.Vec3(3);
    const auto rotation = c.Quat(4);
    const auto grounded = c.Bool(5);
    const auto connections = c.Texts(6);
    const auto modUuid = c.Text(7);
    const auto modName = c.Text(8);
    const auto modInfo = c.Text(9);
    // The values above are optionals and may be dereferenced only once this has passed.
    if (!c.Ok(10)) return;
    // The texts still have to prove to be GUIDs; a single bad one drops the whole event, so no
    // item is built with part of its points.
    const std::optional<std::vector<std::string>> points = CanonicalGuids(*connections);
    if (!points) return Drop(code, "bad connection GUID");
    const RootsManager* roots = RootsManager::Instance();
    Root* target = roots ? roots->GetRoot(*root) : nullptr;
    // The message itself is well formed here, so an unknown Root is only logged and not reported
    // through Drop.
    if (!target) {
        Debug::Log("root not found " + *root);
        return;
    }
    SpawnItemEventArgs a;
    a.RootTransform = target->transform();
    a.ItemType = static_cast<ItemType>(*kind);
    a.RelativePosition = *position;
    a.RelativeRotation = *rotation;
    a.IsGrounded = *grounded;
    // A single item pays for its mesh and mass update at once; Apply below leaves the mass to the
    // end of its list.
    a.CombineMeshes = true;
    a.RecalculateMass = true;
    a.MultiblockGuid = *item;
    a.ConnectionGuids = *points;
    a.ModUuid = *modUuid;
    a.ModName = *modName;
    a.ModInfo = *modInfo;
    EventBus::DispatchEvent("OnBuildFromNetwork", a);
}

void BuildOnBearingEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto root = c.Guid(0);
    const auto base = c.Guid(1);
    const auto side = c.IntIn(2, 0, session_detail::kBlockSideMax);
    // Only a coarse limit, 1048576. Whether the item has such a block is not checked here.
    const auto index = c.IntIn(3, 0, 1 << 20);
    const auto kind = c.IntIn(4, 0, kItemTypeCount - 1);
    const NetVector3Array* positions = c.At<NetVector3Array>(5, "positions");
    const NetQuaternionArray* rotations = c.At<NetQuaternionArray>(6, "rotations");
    const auto guids = c.Texts(7);
    const auto rootId = c.Int(8);
    const auto attached = c.Guid(9);
    if (!c.Ok(10)) return;
    const std::optional<std::vector<std::string>> items = CanonicalGuids(*guids);
    if (!items) return Drop(code, "bad item GUID");
    // The three arrays are parallel: entry i of each describes the same item. With three GUIDs
    // there must be three positions and three rotations, or reading by a shared index would run
    // past an end.
    if (positions->size() != items->size() || rotations->size() != items->size()) return Drop(code, "bad row lengths");
    // One number that is not finite drops the whole event, so the row is built complete or not at
    // all.
    if (!std::all_of(positions->begin(), positions->end(), [](const Vector3& v) { return Finite(v); }) ||
        !std::all_of(rotations->begin(), rotations->end(), [](const Quaternion& q) { return Finite(q); }))
        return Drop(code, "bad number");
    BuildMultiblockArgs a;
    a.RootGuid = *root;
    a.BearingMultiblockGuid = *base;
    a.BlockIndex = *index;
    a.Side = static_cast<BlockSide>(*side);
    a.ItemType = static_cast<ItemType>(*kind);
    a.RelativePositions = *positions;
    a.RelativeRotations = *rotations;
    a.MultiblockGuids = *items;
    a.OnlineRootId = *rootId;
    a.AttachedMultiblockGuid = *attached;
    EventBus::DispatchEvent("OnBuildMultiblocksOnBearingFromNetwork", a);
}

void DeleteFromNetworkProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto item = c.Guid(0);
    const auto roots = c.Texts(1);
    const NetIntArray* ids = c.At<NetIntArray>(2, "online ids");
    const NetIntArray* groups = c.At<NetIntArray>(3, "group ids");
    if (!c.Ok(4)) return;
    const std::optional<std::vector<std::string>> rootGuids = CanonicalGuids(*roots);
    if (!rootGuids) return Drop(code, "bad Root GUID");
    // Entry i of the three lists belongs to one Root: its GUID, online id and group id. Two GUIDs
    // with one id are dropped; three empty lists pass this test.
    if (ids->size() != rootGuids->size() || groups->size() != rootGuids->size()) return Drop(code, "bad split lists");
    DeleteFromNetworkEventArgs a;
    a.MultiblockGuid = *item;
    a.RootGuids = *rootGuids;
    a.OnlineIds = *ids;
    a.GroupIds = *groups;
    EventBus::DispatchEvent("OnDeleteFromNetwork", a);
}

void ConnectionsConnectedEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    // The unpacking is left to the shared helper for pairs of points; this handler only supplies
    // the name of the local event.
    DispatchPointPair(code, content, "ConnectionsConnectedFromNetwork");
}

void DecorationCreateEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto item = c.Guid(0);
    const auto decoration = c.Guid(1);
    const auto kind = c.IntIn(2, 0, kItemTypeCount - 1);
    const auto position = c.Vec3(3);
    const auto rotation = c.Quat(4);
    if (!c.Ok(5)) return;
    // Tested before the dispatch, so an event for an item that is not here ends with a log line.
    if (!FindItem(*item)) {
        Debug::Log("mb not found DECORATION");
        return;
    }
    DecorationEventArgs a;
    a.MultiblockGuid = *item;
    a.DecorationGuid = *decoration;
    a.ItemType = static_cast<ItemType>(*kind);
    a.RelativePosition = *position;
    a.RelativeRotation = *rotation;
    EventBus::DispatchEvent("DecorationCreateFromNetwork", a);
}

void BuildFromNetworkProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    // Three values are expected: the online id of the Root, a chunk address that is read but not
    // used, and the list of items.
    const auto rootId = c.Int(0);
    (void)c.At<NetIntArray>(1, "chunk address");
    const NetArray* list = c.At<NetArray>(2, "item data");
    if (!c.Ok(3)) return;
    const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
    // Found by its online id, unlike in the single build event, which names the Root by GUID.
    const OnlinePlayRoot* online = roots ? roots->GetRoot(*rootId) : nullptr;
    Root* root = online ? online->Root.get() : nullptr;
    // Busy (a delete under way): the next chunk check asks again.
    if (!root || root->IsBusy()) return;
    // Noted before the items are applied, so the restart at the end does not need `online` again.
    const int32_t group = online->GroupId;
    for (const NetValue& entry : *list) {
        // An entry that cannot be read costs only itself; the rest of the list is still applied.
        const std::optional<MultiblockData> data = CustomTypes::Read<MultiblockData>(entry);
        if (!data) {
            Debug::LogWarning("event " + std::to_string(code) + ": item data that does not read, skipped");
            continue;
        }
        Apply(*data, *root);
    }
    // Once for the whole list: Apply builds its items with RecalculateMass off, so without this
    // call their mass would not be counted here.
    root->RecalculateMass();
    root->ResetCenterOfMass();
    // A callback that is set takes the place of the direct restart. Without one, a missing manager
    // or group simply means no restart.
    if (BuildProcessors::RestartGroupCheck) {
        BuildProcessors::RestartGroupCheck(group);
    } else if (GroupsManager* groups = GroupsManager::Instance()) {
        if (OnlineRootGroup* g = groups->GetGroup(group)) g->RestartHashCheck();
    }
}

// Takes one step per call: a missing item is built, one under another Root is moved here, and only
// an item already in its place gets colours, bearings, decorations and settings. A missing painted
// item thus needs two lists, the first to build it and the second to paint it.
void BuildFromNetworkProcessor::Apply(const MultiblockData& data, Root& root) {
    const std::optional<std::string> guid = CanonicalGuid(data.Guid);
    const std::optional<std::vector<std::string>> points = CanonicalGuids(data.ConnectionGuids);
    if (!guid || !points) {
        Debug::LogWarning("item data skipped: bad GUID");
        return;
    }
    MultiBlock* item = FindItem(*guid);
    if (!item) {
        // Built from its template; colours, bearings, decorations and settings come with the next data.
        SpawnItemEventArgs a;
        a.RootTransform = root.transform();
        a.ItemType = data.ItemType;
        a.RelativePosition = data.RelativePosition;
        a.RelativeRotation = data.RelativeRotation;
        a.IsGrounded = data.Grounded;
        a.CombineMeshes = true;
        // Left to the caller, which recalculates once after the last entry.
        a.RecalculateMass = false;
        a.MultiblockGuid = *guid;
        a.ConnectionGuids = *points;
        a.ModUuid = data.moduuid;
        a.ModName = data.modname;
        a.ModInfo = data.modinfo;
        EventBus::DispatchEvent("OnBuildFromNetwork", a);
        return;
    }
    // An item that has no Root at all also ends here, unchanged.
    if (item->Root.get() != &root) {
        if (Root* from = item->Root.get()) from->MoveMultiblockTo(*item, root);
        return;
    }
    ApplyColours(*item, data.Colors);
    ApplyBearings(*item, data.Bearings);
    ApplyDecorations(*item, data.Decorations);
    // Empty text means there are no settings to apply. Text that does not parse leaves the device
    // as it is and does not undo the parts applied above.
    if (!data.Extra.empty() && !ApplyExtra(*item, data.Extra))
        Debug::LogWarning("settings of item " + *guid + " do not read, kept");
    // Needed once more at the end, since the settings change after the helpers above have cleared
    // the hash.
    item->ClearCachedHash();
}

// The item's own type picks the record to parse, since the text is not asked for its kind. False
// means only that the text did not parse; an item whose device is missing still gives true.
bool BuildFromNetworkProcessor::ApplyExtra(MultiBlock& item, const std::string& extra) {
    switch (item.ItemType) {
        case ItemType::Engine:
            return WithExtra<GasEngineExtra>(extra, [&](const GasEngineExtra& r) {
                if (GasEngine* d = DeviceOf<GasEngine>(&item)) d->SetMaxSpeed(static_cast<float>(r.Power));
            });
        // Both types are driven by a JetEngine and share one record, so they share one branch.
        case ItemType::Thruster:
        case ItemType::VK1_A_Jet:
            return WithExtra<ThrusterExtra>(extra, [&](const ThrusterExtra& r) {
                if (JetEngine* d = DeviceOf<JetEngine>(&item)) ApplyJetForce(*d, r.Power);
            });
        case ItemType::Switch:
            return WithExtra<SwitchExtra>(extra, [&](const SwitchExtra& r) {
                if (Switcher* d = DeviceOf<Switcher>(&item)) d->SetIsOn(r.IsOn);
            });
        case ItemType::Sensor:
            return WithExtra<SensorExtra>(extra, [&](const SensorExtra& r) {
                if (Sensor* d = DeviceOf<Sensor>(&item)) ApplySensorSettings(*d, r.RayLength, r.SwitchMode);
            });
        case ItemType::Controller:
            return WithExtra<ControllerExtra>(extra, [&](const ControllerExtra& r) {
                Controller* d = DeviceOf<Controller>(&item);
                if (!d) return;
                d->SetIsLooped(r.Loop);
                d->SetSpeed(r.Speed);
                // Tasks are matched by connection GUID and not by position, so the order of the
                // bearings may differ between the two sides. With three bearings and a record that
                // names two of them, the third keeps its tasks.
                for (size_t i = 0; i < d->BearingInfos.size(); ++i)
                    if (const auto it = r.Tasks.find(d->BearingInfos[i].ConnectionGuid); it != r.Tasks.end())
                        (void)d->SetTasks(i, it->second);
                // Comes last, after loop, speed and tasks have all been set.
                d->ApplySettings();
            });
        case ItemType::Suspension:
            return WithExtra<SuspensionExtra>(extra, [&](const SuspensionExtra& r) {
                if (Suspension* d = DeviceOf<Suspension>(&item)) d->SetStiffness(r.Stiffness);
            });
        case ItemType::FlashLights:
            return WithExtra<FlashLightsExtra>(extra, [&](const FlashLightsExtra& r) {
                if (FlashLights* d = DeviceOf<FlashLights>(&item)) d->SetColor(r.Color);
            });
        case ItemType::Timer:
            return WithExtra<TimerExtra>(extra, [&](const TimerExtra& r) {
                if (Timer* d = DeviceOf<Timer>(&item)) d->SetBufferSize(r.BufferSize);
            });
        case ItemType::Sign:
            return WithExtra<SignExtra>(extra, [&](const SignExtra& r) {
                if (Sign* d = DeviceOf<Sign>(&item)) ApplySign(*d, r.Text, r.TextColor, r.BackgroundColor);
            });
        case ItemType::SpeechBlock:
            return WithExtra<SpeechBlockExtra>(extra, [&](const SpeechBlockExtra& r) {
                if (SpeechBlock* d = DeviceOf<SpeechBlock>(&item)) ApplySpeech(*d, r.Text, r.Voice, r.BaseFrequency);
            });
        case ItemType::HoverEngine:
            return WithExtra<HoverExtra>(extra, [&](const HoverExtra& r) {
                if (HoverEngine* d = DeviceOf<HoverEngine>(&item)) d->SetHoverLevel(r.HoverLevel);
            });
        case ItemType::Shield:
            return WithExtra<ShieldExtra>(extra, [&](const ShieldExtra& r) {
                if (Shield* d = DeviceOf<Shield>(&item)) ApplyShieldSize(*d, r.Size);
            });
        case ItemType::Mortar:
            return WithExtra<MortarExtra>(extra, [&](const MortarExtra& r) {
                if (Mortar* d = DeviceOf<Mortar>(&item)) {
                    d->SetBulletSpeed(r.Force);
                    d->SetExplosionDelay(r.Delay);
                }
            });
        // The remaining types have no settings handled here. Their text is passed over and counts
        // as read, so the caller logs no warning.
        default:
            return true;
    }
}
