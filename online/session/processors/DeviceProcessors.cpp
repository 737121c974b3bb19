/*
 * Applies device, paint and building events that arrive from other players. Fields are read from
 * the content by position, and Ok is called with the field count before any of them is used, so a
 * malformed event changes nothing. From there an event takes one of two ways: the target is found
 * by GUID and changed on the spot, or an args object is filled and given to the EventBus under an
 * event name. The handlers keep no state between events, so each event must carry all that its
 * handler needs.
 */
#include "online/session/processors/DeviceProcessors.h"

#include <algorithm>

#include "blocks/bearings/BearingNetworkArgs.h"
#include "app/services/HexColorUtils.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/guns/Cannon.h"
#include "blocks/guns/Potato.h"
#include "blocks/guns/PotatoPool.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/shield/Shield.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/switches/ButtonEmissionPainter.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/events/LiftedObjectsArgs.h"
#include "core/events/MultiBlockPlacedEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/world/SoundsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "online/session/detail/Content.h"
#include "online/session/detail/DeviceLimits.h"
#include "online/session/detail/DeviceSettings.h"
#include "online/session/detail/PointPairEvent.h"

using namespace session_detail;

// The reads give optionals, which may be dereferenced only once Ok has passed. New handlers should
// keep this order: read all fields, call Ok, then look up the device.
void SensorStateProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto on = c.Bool(1);
    if (!c.Ok(2)) return;
    if (Sensor* sensor = DeviceOf<Sensor>(*guid)) sensor->SetIsOn(*on);
}

void SensorSettingsProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto length = c.Int(1);
    const auto mode = c.Bool(2);
    if (!c.Ok(3)) return;
    if (Sensor* sensor = DeviceOf<Sensor>(*guid)) ApplySensorSettings(*sensor, *length, *mode);
}

// Follows the same path as the sensor handlers: when DeviceOf finds no jet engine for the GUID,
// the event ends there and the force is not kept for later.
void JetEngineForceProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto force = c.Int(1);
    if (!c.Ok(2)) return;
    if (JetEngine* jet = DeviceOf<JetEngine>(*guid)) ApplyJetForce(*jet, *force);
}

// The content starts with a kind and an item id, and the kind decides what the later fields mean.
// That is why Ok is called twice: first for the two common fields, then with the full count for
// that kind. Kind 1, for example, reads index, side and colour at positions 2, 3 and 4 and then
// needs Ok(5). An unknown kind is ignored.
void PaintEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto kind = c.Byte(0);
    const auto guid = c.Id(1);
    if (!c.Ok(2)) return;
    // The item may be null here. Each case tests it only after its own Ok call, so the shape of
    // the content is checked even when the item is unknown.
    MultiBlock* item = FindItem(*guid);
    switch (*kind) {
        case 0: {
            const auto index = c.Int(2);
            const auto colour = c.Colour(3);
            // Both ends of the index are tested before the vector is used: with 3 paintables, 0 to
            // 2 pass, while -1 and 3 return. The slot itself can still be empty, hence the pointer
            // test that follows.
            if (!c.Ok(4) || !item || *index < 0 || *index >= static_cast<int32_t>(item->Paintables.size())) return;
            if (Paintable* p = item->Paintables[*index].get()) p->Paint(*colour);
            return;
        }
        case 1: {
            const auto index = c.Int(2);
            // The side is held to the range of BlockSide because it is cast to that type below
            // without another test.
            const auto side = c.IntIn(3, 0, kBlockSideMax);
            const auto colour = c.Colour(4);
            if (!c.Ok(5) || !item || *index < 0 || *index >= static_cast<int32_t>(item->Blocks.size())) return;
            const Block* block = item->Blocks[*index].get();
            GameObject* bearing = block ? block->GetBearingBySide(static_cast<BlockSide>(*side)) : nullptr;
            // The colour goes to the paintable found under the bearing on that side, not to the
            // block. A missing block, bearing or paintable ends the case without a change.
            if (Paintable* p = bearing ? bearing->GetComponentInChildren<Paintable>(true) : nullptr) p->Paint(*colour);
            return;
        }
        case 2: {
            const auto index = c.Int(2);
            const auto colour = c.Colour(3);
            if (!c.Ok(4) || !item || *index < 0 || *index >= static_cast<int32_t>(item->StandardPainters.size()))
                return;
            if (StandardPainter* p = item->StandardPainters[*index].get()) {
                p->Paint(*colour);
                item->ClearCachedHash();  // as the painter's own tool does, so the room's hashes agree
            }
            return;
        }
        case 3: {
            const auto colour = c.Colour(2);
            if (!c.Ok(3) || !item) return;
            FlashLights* lights = DeviceOf<FlashLights>(item);
            if (!lights) return;
            lights->SetColor(*colour);
            // The Root's mesh combiner is told of the new colour as well. An item without a Root,
            // or a Root without a combiner, only has its lights recoloured.
            if (Root* root = item->Root.get(); root && root->MeshCombiner) root->MeshCombiner->MarkPainted(*item, true);
            return;
        }
        case 4: {
            const auto decoration = c.Guid(2);
            const auto colour = c.Colour(3);
            if (!c.Ok(4) || !item) return;
            const Decoration* d = item->GetDecoration(*decoration);
            if (Paintable* p = d ? d->Paintable.get() : nullptr) p->Paint(*colour);
            return;
        }
        case 5: {
            const auto colour = c.Colour(2);
            if (!c.Ok(3) || !item) return;
            ButtonEmissionPainter* glow = DeviceOf<ButtonEmissionPainter>(item);
            if (!glow) return;
            glow->Paint(*colour);
            // As with kind 2, the cached hash is dropped after painting, so a hash taken before
            // the new colour is not used again.
            item->ClearCachedHash();
            return;
        }
        default:
            return;
    }
}

// Fields 0 to 12 are all read before Ok(13), and the args are filled only after it, so listeners
// do not receive a half-filled placement.
void MultiblockCreatedOnBearingProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Debug::Log("MultiblockCreatedOnBearingProcessor");
    Content c(code, content);
    MultiBlockPlacedEventArgs a;
    const auto root = c.Guid(0);
    const auto bearingItem = c.Guid(1);
    const auto side = c.IntIn(2, 0, kBlockSideMax);
    // The bearing's item is not looked up here, so the index is only held between 0 and 1048576
    // and not compared with the item's blocks.
    const auto index = c.IntIn(3, 0, 1 << 20);
    // The upper bound is itself allowed, hence the minus one: with 50 item types, 49 would pass
    // and 50 would not.
    const auto kind = c.IntIn(4, 0, kItemTypeCount - 1);
    const auto position = c.Vec3(5);
    const auto rotation = c.Quat(6);
    const auto rootId = c.Int(7);
    const auto item = c.Guid(8);
    const auto modUuid = c.Text(9);
    const auto modName = c.Text(10);
    const auto modInfo = c.Text(11);
    const auto connections = c.Texts(12);
    if (!c.Ok(13)) return;
    a.RootGuid = *root;
    a.BearingMultiblockGuid = *bearingItem;
    a.Side = static_cast<BlockSide>(*side);
    a.BlockIndex = *index;
    a.ItemType = static_cast<ItemType>(*kind);
    a.RelativePosition = *position;
    a.RelativeRotation = *rotation;
    a.OnlineRootId = *rootId;
    a.MultiblockGuid = *item;
    a.ModUuid = *modUuid;
    a.ModName = *modName;
    a.ModInfo = *modInfo;
    a.ConnectionGuids = *connections;
    EventBus::DispatchEvent("OnBuildMultiblockOnBearingFromNetwork", a);
}

void CreateBearingProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    BearingNetworkArgs a;
    const auto item = c.Guid(0);
    const auto index = c.IntIn(1, 0, 1 << 20);
    const auto side = c.IntIn(2, 0, kBlockSideMax);
    const auto position = c.Vec3(3);
    const auto rotation = c.Quat(4);
    const auto connection = c.Guid(5);
    if (!c.Ok(6)) return;
    a.MultiblockGuid = *item;
    a.BlockIndex = *index;
    a.Side = static_cast<BlockSide>(*side);
    a.Position = *position;
    a.Rotation = *rotation;
    a.ConnectionGuid = *connection;
    EventBus::DispatchEvent("CreateBearingFromNetwork", a);
}

// Reads the same first three fields as CreateBearingProcessor. Item, block index and side are
// enough to name a bearing, so the position, rotation and connection GUID in the args keep their
// defaults.
void DeleteBearingProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    BearingNetworkArgs a;
    const auto item = c.Guid(0);
    const auto index = c.IntIn(1, 0, 1 << 20);
    const auto side = c.IntIn(2, 0, kBlockSideMax);
    if (!c.Ok(3)) return;
    a.MultiblockGuid = *item;
    a.BlockIndex = *index;
    a.Side = static_cast<BlockSide>(*side);
    EventBus::DispatchEvent("DeleteBearingFromNetwork", a);
}

// Reading and dispatching are both left to DispatchPointPair; only the event name is chosen here.
void ConnectionsDisconnectedProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    DispatchPointPair(code, content, "ConnectionsDisconnectedFromNetwork");
}

namespace {
// Shared by the two lifted-object handlers. Either the whole list of GUIDs converts or the event
// is dropped, so nothing is dispatched for a part of the list. The actor is taken from the sender
// of the event and not from the content.
std::optional<LiftedObjectsArgs> ReadLifted(uint8_t code, int sender, const NetValue& content) {
    Content c(code, content);
    const auto guids = c.Texts(0);
    if (!c.Ok(1)) return std::nullopt;
    std::optional<std::vector<std::string>> roots = CanonicalGuids(*guids);
    if (!roots) {
        Drop(code, "bad GUID");
        return std::nullopt;
    }
    LiftedObjectsArgs a;
    a.RootGuids = std::move(*roots);
    a.Actor = sender;
    return a;
}
}  // namespace

void RemoteLiftedObjectProcessor::OnEvent(uint8_t code, int sender, const NetValue& content) {
    // Listeners hear of the lift after a delay of 0.1, once this handler has returned, whereas the
    // deletion in the next handler is dispatched at once.
    if (auto a = ReadLifted(code, sender, content)) EventBus::DispatchDelayedEvent("RemotePlayerLiftedObject", 0.1f, *a);
}

void DeleteLiftedObjectProcessor::OnEvent(uint8_t code, int sender, const NetValue& content) {
    if (auto a = ReadLifted(code, sender, content)) EventBus::DispatchEvent("DeleteLiftedObjectReceived", *a);
}

void DecorationDeletedProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto decoration = c.Guid(1);
    if (!c.Ok(2)) return;
    const MultiBlock* item = FindItem(*guid);
    if (!item) {
        Debug::Log("mb not found DECORATION");
        return;
    }
    // An unknown decoration GUID is ignored. BeforeDestroy has to run while the decoration is
    // still whole, so it comes before its game object is destroyed.
    if (Decoration* d = item->GetDecoration(*decoration)) {
        d->BeforeDestroy();
        Destroy(d->gameObject());
    }
}

// The two colours travel as text and are parsed separately, so one unreadable colour does not
// affect the other. With a readable text colour and an unreadable background, the sign takes the
// new text and text colour and keeps its background.
void SignUpdateProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto text = c.Text(1);
    const auto textColor = c.Text(2);
    const auto background = c.Text(3);
    if (!c.Ok(4)) return;
    Sign* sign = DeviceOf<Sign>(*guid);
    if (!sign) return;
    // A colour text that does not parse keeps the sign's colour; the text still applies.
    const auto colour = [](const std::string& hex) -> std::optional<Color> {
        if (const auto parsed = HexColorUtils::ParseHexColor(hex)) return static_cast<Color>(*parsed);
        return std::nullopt;
    };
    ApplySign(*sign, *text, colour(*textColor), colour(*background));
}

// The shot names no item: position, rotation and velocity describe it fully, and a body from the
// pool is launched with them. Without a pool, or when the pool gives no body, the sound is skipped
// too.
void PotatoShotProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto position = c.Vec3(0);
    const auto rotation = c.Quat(1);
    const auto velocity = c.Vec3(2);
    if (!c.Ok(3)) return;
    PotatoPool* pool = PotatoPool::Instance.get();
    Rigidbody* potato = pool ? pool->Create(*position, *rotation) : nullptr;
    if (!potato) return;
    potato->SetVelocity(*velocity);
    // Marks the potato as fired by another player. A pool can hand out an object that was used
    // before, so the flag is set on each shot instead of being relied on.
    if (Potato* p = potato->GetComponent<Potato>()) p->Local = false;
    if (SoundsManager* sounds = SoundsManager::Instance.get()) SoundsManager::Play(sounds->PotatoShotClip, *position, 1);
}

// The two failures log different lines, so the log tells an unknown item from an item that has no
// cannon.
void CannonEffectsProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    if (!c.Ok(1)) return;
    MultiBlock* item = FindItem(*guid);
    if (!item) {
        Debug::Log("cannon mb not found");
        return;
    }
    Cannon* cannon = DeviceOf<Cannon>(item);
    if (!cannon) {
        Debug::Log("cannon not found script");
        return;
    }
    Debug::Log("call cannon effects");
    cannon->VisualAudioEffects();
}

void ShieldSizeProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto size = c.Int(1);
    if (!c.Ok(2)) return;
    // The item is looked up first, rather than going from the GUID to the shield, because its
    // cached hash must be dropped after the size changes. It is dereferenced only once a shield
    // has been found on it.
    MultiBlock* item = FindItem(*guid);
    Shield* shield = DeviceOf<Shield>(item);
    if (!shield) return;
    ApplyShieldSize(*shield, *size);
    item->ClearCachedHash();
}

void SpeechBlockUpdateProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Debug::Log("SpeechBlockUpdateProcessor");
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto frequency = c.Int(1);
    const auto voice = c.Int(2);
    const auto text = c.Text(3);
    if (!c.Ok(4)) return;
    SpeechBlock* speech = DeviceOf<SpeechBlock>(*guid);
    if (!speech) return;
    // The argument order differs from the order of the fields: the content has frequency, voice,
    // text, and this call takes text, voice, frequency. Voice and frequency are both integers, so
    // swapping them would still compile.
    ApplySpeech(*speech, *text, *voice, *frequency);
    Debug::Log("Processor: speech apply");
}
