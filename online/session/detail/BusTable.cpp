// The bus events that become network events, with their content in the order peers read it.
#include <algorithm>

#include "blocks/bearings/BearingNetworkArgs.h"
#include "blocks/logic/TimerSettingsUpdateArgs.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/BearingChangedEventArgs.h"
#include "core/events/ControllerSetupArgs.h"
#include "core/events/EngineSettingsArgs.h"
#include "core/events/MortarEventArgs.h"
#include "core/events/MortarSettingsUpdateArgs.h"
#include "core/events/SignUpdateArgs.h"
#include "core/events/SpeechSetupEventArgs.h"
#include "core/events/SensorSettingsUpdateArgs.h"
#include "core/events/BuildMultiblockArgs.h"
#include "core/events/BuildRequestEventArgs.h"
#include "core/events/ButtonEmissionPaintedEventArgs.h"
#include "core/events/CannonShotEventArgs.h"
#include "core/events/CarInputEventArgs.h"
#include "core/events/DecorationEventArgs.h"
#include "core/events/DecorationPaintedEventArgs.h"
#include "core/events/DeleteFromNetworkEventArgs.h"
#include "core/events/HoverSettingEventArgs.h"
#include "core/events/ItemTypeArgs.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/events/NamedValueEventArgs.h"
#include "core/events/PaintEventArgs.h"
#include "core/events/PaintablePaintedEventArgs.h"
#include "core/events/PaintedEventArgs.h"
#include "core/events/PainterEventArgs.h"
#include "core/events/PotatoCreatedEventArgs.h"
#include "core/events/SeatEventArgs.h"
#include "core/events/ShieldSettingsEventArgs.h"
#include "core/events/SuspensionSettingsEventArgs.h"
#include "core/events/ThrusterSettingsEventArgs.h"
#include "core/events/TwoStringEventArgs.h"
#include "core/events/ValueSetEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "mods/RecalculateMassService.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/detail/SessionSetUp.h"
#include "player/character/LocalPlayerCreatedEventArgs.h"

namespace {

using Content = std::optional<NetValue>;
using M = OnlinePlayManager;

// A colour travels as a Vector3 of r, g and b; alpha is left out, so (1, 0.5, 0, 0.3) arrives as
// (1, 0.5, 0).
NetValue Col(const Color& c) { return Vector3(c.r, c.g, c.b); }
// Gives integer fields one type on the wire, int32, whatever type the record uses.
NetValue Int(int32_t v) { return NetValue(v); }
// Sends the enumerator's number, so renumbering an enum that passes through here changes what
// peers receive.
NetValue Enum(auto e) { return NetValue(static_cast<int32_t>(e)); }

// The item, when it exists and its Root is networked.
const MultiBlock* NetworkedItem(const std::string& guid) {
    // Each step may find nothing: no manager, no item under the GUID, or an item without a Root.
    // All of them end as null, and the switch, button and sensor rows then send nothing.
    MultiblocksManager* items = MultiblocksManager::Instance();
    const MultiBlock* item = items ? items->GetMultiBlock(guid) : nullptr;
    const Root* root = item ? item->Root.get() : nullptr;
    return root && root->OnlinePlayRoot ? item : nullptr;
}

// Wraps a typed builder as the untyped Content function a row holds. T has to be named by the row,
// while Build is deduced from the lambda or function passed in.
template <class T, class Build>
std::function<Content(const EventArgs&)> From(Build build) {
    // Captures the builder by value, because the returned function lives on in the static table
    // after this call has ended.
    return [build](const EventArgs& e) -> Content {
        const T* args = e.As<T>();
        // A record that As does not give as a T sends nothing, so a row naming the wrong record
        // type stays silent instead of failing loudly.
        if (!args) return std::nullopt;
        return build(*args);
    };
}

// An empty array is still content, so the event goes out; only nullopt holds it back.
Content Nothing(const EventArgs&) { return NetValue(NetArray{}); }

// Shared by the switch and button rows, whose messages have the same layout and differ just in
// their code. The sensor row has its own builder because it also checks ownership.
Content ValueSet(const ValueSetEventArgs& a) {
    if (!NetworkedItem(a.MultiblockGuid.ToString())) return std::nullopt;
    return NetValue(NetArray{a.MultiblockGuid.ToString(), a.IsOn});
}

// The GUID list is wrapped in an outer array, so the message has one element, itself an array.
// Lifting, releasing and deleting share this layout.
Content LiftedList(const LiftedObjectsArgs& a) { return NetValue(NetArray{NetStringArray(a.RootGuids)}); }

}  // namespace

// Builds the table once, on the first call. Rows are matched to record fields by position: bus
// name, code, receivers, send mode, content and the optional master flag. Several bus events may
// share one code, as the six paint rows do, provided the content tells them apart.
const std::vector<OnlinePlayManager::BusRow>& OnlinePlayManager::BusTable() {
    // Chat messages and the deletion of lifted objects go to all; the other rows go to others.
    const ReceiverGroup others = ReceiverGroup::Others, all = ReceiverGroup::All;
    // Potatoes, cannon shots and mortar shots go unreliable, so a receiver must cope with one that
    // does not arrive. The remaining rows carry lasting state or requests and go reliable.
    const SendMode reliable = SendMode::Reliable, unreliable = SendMode::Unreliable;
    static const std::vector<BusRow> rows = {
        {"OnlinePlayLocalPlayerCreated", CreateCharacterEvent, others, reliable,
         From<LocalPlayerCreatedEventArgs>([](const LocalPlayerCreatedEventArgs& a) -> Content {
             // The session's set-up function supplies the content, and returning none from it
             // keeps the character event from being sent.
             return session_detail::SetUpLocalPlayer(a);
         })},
        {"EnterSeat", PlayerEnteredSeatEvent, others, reliable,
         From<SeatEventArgs>([](const SeatEventArgs& a) -> Content { return NetValue(a.SeatGuid.ToString()); })},
        {"LeaveSeat", PlayerLeavedSeatEvent, others, reliable,
         From<SeatEventArgs>([](const SeatEventArgs& a) -> Content { return NetValue(a.SeatGuid.ToString()); })},
        {"SwitchValueSet", SwitchValueSetEvent, others, reliable, From<ValueSetEventArgs>(ValueSet)},
        {"ButtonValueSet", ButtonValueSetEvent, others, reliable, From<ValueSetEventArgs>(ValueSet)},
        {"SensorValueSet", SensorValueSetEvent, others, reliable,
         From<ValueSetEventArgs>([](const ValueSetEventArgs& a) -> Content {
             const MultiBlock* item = NetworkedItem(a.MultiblockGuid.ToString());
             // Just the owner of the Root reports its sensor. Without this test, each client that
             // raises the bus event for the same sensor would send its own value. The null test on
             // item must come first, since NetworkedItem is what guarantees that the Root and its
             // online part exist.
             if (!item || !item->Root->OnlinePlayRoot->IsMine()) return std::nullopt;
             return NetValue(NetArray{a.MultiblockGuid.ToString(), a.IsOn});
         })},
        {"SensorSettingsUpdate", SensorSettingsEvent, others, reliable,
         From<SensorSettingsUpdateArgs>([](const SensorSettingsUpdateArgs& a) -> Content {
             // The GUID is already text in this record, unlike the one in ValueSet, so it needs no
             // ToString.
             if (!NetworkedItem(a.MultiblockGuid)) return std::nullopt;
             return NetValue(NetArray{a.MultiblockGuid, Int(a.RayLength), a.SwitchMode});
         })},
        {"CarControllerUpdate", CarControllerUpdateEvent, others, reliable,
         From<CarInputEventArgs>([](const CarInputEventArgs& a) -> Content {
             // Left, Right, Down, Up: Down comes before Up. No block GUID is included, so the
             // message by itself does not say which vehicle is meant.
             return NetValue(NetArray{a.Left, a.Right, a.Down, a.Up});
         })},
        {"SignUpdate", SignUpdateEvent, others, reliable,
         From<SignUpdateArgs>([](const SignUpdateArgs& a) -> Content {
             // Both colours go as the record holds them, without Col, so their wire type is that
             // of the record's fields.
             return NetValue(NetArray{a.MultiblockGuid, a.Text, a.TextColor, a.BackgroundColor});
         })},
        {"GasEngineSettingsUpdate", GasEngineSettingsUpdateEvent, others, reliable,
         From<EngineSettingsArgs>([](const EngineSettingsArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.Speed)});
         })},
        {"ThrusterSettingsUpdate", ThrusterSettingsUpdateEvent, others, reliable,
         From<ThrusterSettingsEventArgs>([](const ThrusterSettingsEventArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.Power)});
         })},
        {"HoverSettingsUpdate", HoverSettingsUpdateEvent, others, reliable,
         From<HoverSettingEventArgs>([](const HoverSettingEventArgs& a) -> Content {
             // The level keeps the record's own type here, as does the stiffness in the suspension
             // row; the engine, thruster, timer and shield rows convert their number with Int.
             return NetValue(NetArray{a.MultiblockGuid, a.HoverLevel});
         })},
        {"SuspensionSettingsUpdate", SuspensionSettingsUpdateEvent, others, reliable,
         From<SuspensionSettingsEventArgs>([](const SuspensionSettingsEventArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, a.Stiffness});
         })},
        {"ControllerSettingsUpdate", ControllerSettingsUpdateEvent, others, reliable,
         From<ControllerSetupArgs>([](const ControllerSetupArgs& a) -> Content {
             const bool hasTasks = !a.Tasks.empty();
             // The message has four elements, or five when there are tasks. A reader must test the
             // flag at index 3 before it touches index 4.
             NetArray content{a.MultiblockGuid, a.IsLooped, a.Speed, hasTasks};
             if (hasTasks) content.push_back(NetIntArrays(a.Tasks));
             return NetValue(std::move(content));
         })},
        {"TimerSettingsUpdate", TimerSettingsUpdateEvent, others, reliable,
         From<TimerSettingsUpdateArgs>([](const TimerSettingsUpdateArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.BufferSize)});
         })},
        {"PaintablePainted", PaintEvent, others, reliable,
         From<PaintablePaintedEventArgs>([](const PaintablePaintedEventArgs& a) -> Content {
             // A null paintable and a paintable without a block both give a null item. Past the
             // test below, a.Paintable is therefore known to be set.
             const MultiBlock* item = a.Paintable ? a.Paintable->MultiBlock.get() : nullptr;
             if (!item) {
                 Debug::Log("PAINTABLE MULTIBLOCK null");
                 return std::nullopt;
             }
             // The leading byte tells the paint messages apart, as they all share PaintEvent: 0
             // paintable, 1 bearing, 2 standard painter, 3 flash lights, 4 decoration, 5 button
             // emission. It decides how the remaining elements are read, so a new kind needs a new
             // number.
             return NetValue(NetArray{uint8_t{0}, item->GUID.ToString(), Int(a.Paintable->Index),
                                      Col(a.Paintable->Color)});
         })},
        {"BearingPainted", PaintEvent, others, reliable,
         From<PaintedEventArgs>([](const PaintedEventArgs& a) -> Content {
             // A bearing has no GUID of its own here; it is named by its block's GUID, the block
             // index and the side.
             return NetValue(NetArray{uint8_t{1}, a.MultiblockGuid, Int(a.BlockIndex), Enum(a.Side), Col(a.Color)});
         })},
        {"StandardPainted", PaintEvent, others, reliable,
         From<PainterEventArgs>([](const PainterEventArgs& a) -> Content {
             const MultiBlock* item = a.Painter ? a.Painter->MultiBlock.get() : nullptr;
             if (!item) return std::nullopt;
             const auto& list = item->StandardPainters;
             // Compares addresses, so it finds this very painter and not one that merely has an
             // equal colour or index.
             const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == a.Painter; });
             // The position in the block's list is preferred: the third painter sends 2, whatever
             // its Index says. Index is used just when the painter is not in the list.
             const int32_t index = it != list.end() ? static_cast<int32_t>(it - list.begin()) : a.Painter->Index;
             return NetValue(NetArray{uint8_t{2}, item->GUID.ToString(), Int(index), Col(a.Painter->Color)});
         })},
        {"FlashLightsPainted", PaintEvent, others, reliable,
         From<PaintEventArgs>([](const PaintEventArgs& a) -> Content {
             return NetValue(NetArray{uint8_t{3}, a.MultiblockGuid, Col(a.Color)});
         })},
        {"DecorationPainted", PaintEvent, others, reliable,
         From<DecorationPaintedEventArgs>([](const DecorationPaintedEventArgs& a) -> Content {
             // Two GUIDs are needed, the block's and the decoration's, since the block alone does
             // not name which decoration was painted.
             return NetValue(NetArray{uint8_t{4}, a.MultiblockGuid, a.DecorationGuid, Col(a.Color)});
         })},
        {"ButtonEmissionPainted", PaintEvent, others, reliable,
         From<ButtonEmissionPaintedEventArgs>([](const ButtonEmissionPaintedEventArgs& a) -> Content {
             return NetValue(NetArray{uint8_t{5}, a.MultiblockGuid, Col(a.Color)});
         })},
        {"MultiblockCreated", MultiblockCreatedEvent, others, reliable,
         From<BuildRequestEventArgs>([](const BuildRequestEventArgs& a) -> Content {
             // The connection GUIDs come before the three mod fields here, while the row for a
             // single block on a bearing puts them last.
             return NetValue(NetArray{a.RootGuid, a.MultiblockGuid, Enum(a.ItemType), a.RelativePosition,
                                      a.RelativeRotation, a.IsGrounded, NetStringArray(a.ConnectionGuids), a.ModUuid,
                                      a.ModName, a.ModInfo});
         })},
        {"MultiblockCreatedOnBearing", MultiblockCreatedOnBearingEvent, others, reliable,
         From<MultiBlockPlacedEventArgs>([](const MultiBlockPlacedEventArgs& a) -> Content {
             // Side comes before BlockIndex in this row and the next, the reverse of the bearing
             // rows. The online Root id travels along so that peers can use the id the sender
             // chose.
             return NetValue(NetArray{a.RootGuid, a.BearingMultiblockGuid, Enum(a.Side), Int(a.BlockIndex),
                                      Enum(a.ItemType), a.RelativePosition, a.RelativeRotation, Int(a.OnlineRootId),
                                      a.MultiblockGuid, a.ModUuid, a.ModName, a.ModInfo,
                                      NetStringArray(a.ConnectionGuids)});
         })},
        {"MultiblocksCreatedOnBearing", MultiblocksCreatedOnBearingEvent, others, reliable,
         From<BuildMultiblockArgs>([](const BuildMultiblockArgs& a) -> Content {
             // One item type covers the whole batch. Positions, rotations and GUIDs travel as
             // three separate arrays instead of one record per block, so their order must agree.
             return NetValue(NetArray{a.RootGuid, a.BearingMultiblockGuid, Enum(a.Side), Int(a.BlockIndex),
                                      Enum(a.ItemType), NetVector3Array(a.RelativePositions),
                                      NetQuaternionArray(a.RelativeRotations), NetStringArray(a.MultiblockGuids),
                                      Int(a.OnlineRootId), a.AttachedMultiblockGuid});
         })},
        {"BearingCreated", BearingCreatedEvent, others, reliable,
         From<BearingNetworkArgs>([](const BearingNetworkArgs& a) -> Content {
             // BlockIndex and then Side, the same order the deleting, toggling and painting of
             // bearings use.
             return NetValue(NetArray{a.MultiblockGuid, Int(a.BlockIndex), Enum(a.Side), a.Position, a.Rotation,
                                      a.ConnectionGuid});
         })},
        {"BearingDeleted", BearingDeletedEvent, others, reliable,
         From<BearingNetworkArgs>([](const BearingNetworkArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.BlockIndex), Enum(a.Side)});
         })},
        {"MultiblockDeleted", MultiblockDeleteEvent, others, reliable,
         From<DeleteFromNetworkEventArgs>([](const DeleteFromNetworkEventArgs& a) -> Content {
             // Three lists follow the block's GUID: Root GUIDs as text, then online ids and group
             // ids as integers. They keep their places even when empty.
             return NetValue(NetArray{a.MultiblockGuid, NetStringArray(a.RootGuids), NetIntArray(a.OnlineIds),
                                      NetIntArray(a.GroupIds)});
         })},
        {"ConnectionsConnected", ConnectionsConnectedEvent, others, reliable,
         From<TwoStringEventArgs>([](const TwoStringEventArgs& a) -> Content {
             Debug::Log("connections connected");
             return NetValue(NetArray{a.First, a.Second});
         })},
        {"ConnectionsDisconnected", ConnectionsDisconnectedEvent, others, reliable,
         From<TwoStringEventArgs>([](const TwoStringEventArgs& a) -> Content {
             // Same layout as the connecting row, so the event code alone says whether the pair is
             // joined or parted.
             return NetValue(NetArray{a.First, a.Second});
         })},
        {"BearingToggled", BearingToggledEvent, others, reliable,
         From<BearingChangedEventArgs>([](const BearingChangedEventArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.Index), Enum(a.Side), Int(a.Multiplier)});
         })},
        {"OnlinePlayMessageSend", ChatMessageEvent, all, reliable,
         From<ChatMessageArgs>([](const ChatMessageArgs& a) -> Content {
             // The nickname is part of the content, so a receiver can show the line without
             // looking the sender up.
             return NetValue(NetArray{a.Nickname, a.Message});
         })},
        {"LocalPlayerLiftedObject", LiftedObjectsEvent, others, reliable, From<LiftedObjectsArgs>(LiftedList)},
        {"LocalPlayerReleasedObject", ReleasedObjectsEvent, others, reliable, From<LiftedObjectsArgs>(LiftedList)},
        {"DeleteLiftedObjectSend", DeleteLiftedObjectsEvent, all, reliable, From<LiftedObjectsArgs>(LiftedList)},
        {"SuspensionInitialized", SuspensionInitializeEvent, others, reliable,
         From<NamedValueEventArgs>([](const NamedValueEventArgs& a) -> Content {
             // The second base comes first and the first base last, with the Root's GUID and
             // online id between them. Sorting these fields would swap the two bases for the
             // reader.
             return NetValue(NetArray{a.SecondBaseGuid, a.RootGuid, Int(a.OnlineRootId), a.FirstBaseGuid});
         })},
        {"DecorationCreated", DecorationCreatedEvent, others, reliable,
         From<DecorationEventArgs>([](const DecorationEventArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, a.DecorationGuid, Enum(a.ItemType), a.RelativePosition,
                                      a.RelativeRotation});
         })},
        {"DecorationRemoved", DecorationRemovedEvent, others, reliable,
         From<DecorationEventArgs>([](const DecorationEventArgs& a) -> Content {
             // Removal needs just the two GUIDs, which are also the first two elements of the
             // creation message.
             return NetValue(NetArray{a.MultiblockGuid, a.DecorationGuid});
         })},
        {"LocalPlayerToolChanged", ToolChangeEvent, others, reliable,
         From<ItemTypeArgs>([](const ItemTypeArgs& a) -> Content { return NetValue(NetArray{Enum(a.ItemType)}); })},
        {"LocalPlayerToolUsed", ToolUseEvent, others, reliable, Nothing},
        {"PotatoCreated", PotatoCreatedEvent, others, unreliable,
         From<PotatoCreatedEventArgs>([](const PotatoCreatedEventArgs& a) -> Content {
             // Holds no id, just where the potato starts and how it moves, so no later message can
             // refer to it through this one.
             return NetValue(NetArray{a.Position, a.Rotation, a.Velocity});
         })},
        {"OnCannonShoot", CannonShootEvent, others, unreliable,
         From<CannonShotEventArgs>([](const CannonShotEventArgs& a) -> Content {
             // The record gives the object that fired, which may be a part of the block, so the
             // block is looked up through its parents. Without one there is no GUID to send and
             // the shot stays local.
             const MultiBlock* item = a.Sender ? a.Sender->GetComponentInParent<MultiBlock>() : nullptr;
             if (!item) return std::nullopt;
             return NetValue(NetArray{item->GUID.ToString()});
         })},
        {"RequestCreatePlayerEvent", RequestCreateCharacterEvent, others, reliable,
         [](const EventArgs&) -> Content {
             // The record is not read, so this row is built without From and accepts any
             // EventArgs. The empty array still sends the request.
             Debug::Log("requestCreateCharacterEvent sent");
             return NetValue(NetArray{});
         }},
        {"ShieldSettingsUpdate", ShieldSettingsUpdateEvent, others, reliable,
         From<ShieldSettingsEventArgs>([](const ShieldSettingsEventArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, Int(a.Size)});
         })},
        {"PhysicsSettingsChanged", PhysicsSettingsChangeEvent, others, reliable,
         [](const EventArgs&) -> Content {
             // Reads the current settings instead of the event's record, so they must already be
             // changed when the event is dispatched, or the old values go out. The flag after this
             // lambda limits the row to the master.
             const RecalculateMassService* mass = RecalculateMassService::Instance();
             // With no mass service the flag is sent as true, the same as an active service.
             return NetValue(NetArray{Time::fixedDeltaTime(), mass ? mass->Active : true});
         },
         true},
        {"SpeechBlockUpdate", SpeechBlockUpdateEvent, others, reliable,
         From<SpeechSetupEventArgs>([](const SpeechSetupEventArgs& a) -> Content {
             Debug::Log("speech block update event received. Raise SpeechBlockUpdateEvent");
             // Frequency and voice go as int32, with the text last.
             return NetValue(NetArray{a.MultiblockGuid, Int(a.BaseFrequency), Int(a.Voice), a.Text});
         })},
        {"HammerSendHit", HammerSendHitEvent, others, reliable,
         From<HammerSendHitArgs>([](const HammerSendHitArgs& a) -> Content {
             // Names the body by its Root id, not by a GUID; force and point follow as vectors.
             return NetValue(NetArray{Int(a.RootId), a.Force, a.Point});
         })},
        {"MortarShootSend", MortarShootEvent, others, unreliable,
         From<MortarEventArgs>([](const MortarEventArgs& a) -> Content { return NetValue(NetArray{a.MultiblockGuid}); })},
        {"MortarSettingsUpdate", MortarSettingsUpdateEvent, others, reliable,
         From<MortarSettingsUpdateArgs>([](const MortarSettingsUpdateArgs& a) -> Content {
             return NetValue(NetArray{a.MultiblockGuid, a.Delay, a.Force});
         })},
    };
    // The reference stays valid after the call because the table is static, so callers may hold on
    // to its rows.
    return rows;
}
