/*
 * Turns incoming network events into changes on local devices, physics settings and connection
 * links. Register binds a handler type to each event code, and a handler reads its payload by
 * position through Content, checks it, and only then looks up what it will change. The device
 * handlers share no state and can run in any order. The last two form an exchange: the master
 * answers a request with its connections table, and the receiver compares that table with its own
 * links.
 */
#include "online/replication/processors/DeviceStateProcessors.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/services/GameConstants.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsData.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/logic/Timer.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/connections/Connection.h"
#include "engine/net/CustomTypes.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "mods/RecalculateMassService.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"
#include "online/session/detail/DeviceLimits.h"
#include "online/session/detail/DeviceSettings.h"

namespace {

using namespace session_detail;
using M = OnlinePlayManager;

// Registers a factory rather than an instance: each call of the lambda makes a new P owned by the
// caller, so a handler cannot rely on its own fields to carry data between two factory calls.
template <class P>
void Add(uint8_t code) {
    M::RegisterProcessor(code, [] { return std::make_unique<P>(); });
}

}  // namespace

void DeviceStateProcessors::Register() {
    Add<SwitcherStateEventHandler>(M::SwitchValueSetEvent);
    Add<EngineMaxSpeedProcessor>(M::GasEngineSettingsUpdateEvent);
    Add<HoverLevelEventHandler>(M::HoverSettingsUpdateEvent);
    Add<SuspensionSpringEventHandler>(M::SuspensionSettingsUpdateEvent);
    Add<ControllerSettingsEventHandler>(M::ControllerSettingsUpdateEvent);
    Add<TimerBufferEventHandler>(M::TimerSettingsUpdateEvent);
    Add<MultiplierChangeProcessor>(M::BearingToggledEvent);
    Add<MortarSettingsProcessor>(M::MortarSettingsUpdateEvent);
    Add<SuspensionSyncHandler>(M::SuspensionInitializeEvent);
    Add<RecalculateMassProcessor>(M::PhysicsSettingsChangeEvent);
    Add<ConnectionsDataRequestProcessor>(M::ClientAsksForConnectionsInfoEvent);
    Add<ConnectionsSyncEventHandler>(M::MasterSendsConnectionsInfoEvent);
}

void SwitcherStateEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto on = c.Bool(1);
    // The values read above are dereferenced only past this check, so it has to stay ahead of the
    // lookup. The same order holds in the other handlers that use Content.
    if (!c.Ok(2)) return;
    if (Switcher* device = DeviceOf<Switcher>(*guid)) device->SetIsOn(*on);
}

void EngineMaxSpeedProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto speed = c.Int(1);
    if (!c.Ok(2)) return;
    // The speed travels as a whole number and becomes a float only here, so fractions cannot be
    // sent with this event.
    if (GasEngine* device = DeviceOf<GasEngine>(*guid)) device->SetMaxSpeed(static_cast<float>(*speed));
}

void HoverLevelEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto level = c.Float(1);
    if (!c.Ok(2)) return;
    if (HoverEngine* device = DeviceOf<HoverEngine>(*guid)) device->SetHoverLevel(*level);
}

void SuspensionSpringEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto spring = c.Float(1);
    if (!c.Ok(2)) return;
    if (Suspension* device = DeviceOf<Suspension>(*guid)) device->SetStiffness(*spring);
}

void ControllerSettingsEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto looped = c.Bool(1);
    const auto speed = c.Float(2);
    const auto hasRows = c.Bool(3);
    // The flag must be both present and true before the fifth value is read. A payload with true
    // is checked for 5 values and one with false for 4, so the programs are optional but their
    // flag is not.
    const NetIntArrays* rows = hasRows && *hasRows ? c.At<NetIntArrays>(4, "bearing programs") : nullptr;
    if (!c.Ok(hasRows && *hasRows ? 5 : 4)) return;
    Controller* device = DeviceOf<Controller>(*guid);
    if (!device) return;
    device->SetIsLooped(*looped);
    device->SetSpeed(*speed);
    if (!rows) return;
    // Only as far as both lists reach: a peer with fewer bearings linked sends fewer programs.
    const size_t n = std::min(rows->size(), device->BearingInfos.size());
    // With 3 rows and 2 linked bearings n is 2: the third row is ignored. With 1 row and 2
    // bearings the second bearing keeps its tasks. The result of SetTasks is dropped on purpose,
    // so one row does not stop the next.
    for (size_t i = 0; i < n; ++i) (void)device->SetTasks(i, (*rows)[i]);
    // Runs once after the loop, when the programs within reach have been handed over, not once per
    // bearing.
    device->ApplySettings();
}

void TimerBufferEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto size = c.Int(1);
    if (!c.Ok(2)) return;
    if (Timer* device = DeviceOf<Timer>(*guid)) device->SetBufferSize(*size);
}

void MultiplierChangeProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto index = c.Int(1);
    const auto side = c.Int(2);
    const auto multiplier = c.Int(3);
    if (!c.Ok(4)) return;
    const MultiBlock* item = FindItem(*guid);
    if (!item) return;
    // Both numbers come from the peer and are checked before the index is used and the side is
    // cast to the enum. On an item with 4 cells the indexes 0 to 3 pass, while 4 and -1 are logged
    // and skipped; kBlockSideMax itself is a valid side.
    if (*index < 0 || *index >= static_cast<int32_t>(item->Blocks.size()) || *side < 0 ||
        *side > session_detail::kBlockSideMax) {
        Debug::LogWarning("bearing toggle skipped: cell " + std::to_string(*index) + " side " + std::to_string(*side) +
                          " is not on item " + *guid);
        return;
    }
    // A cell inside the range may still hold no block, in which case nothing changes.
    if (Block* block = item->Blocks[static_cast<size_t>(*index)].get())
        block->SetMultiplierBySide(static_cast<BlockSide>(*side), *multiplier);
}

void MortarSettingsProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto guid = c.Guid(0);
    const auto delay = c.Float(1);
    const auto speed = c.Float(2);
    if (!c.Ok(3)) return;
    // The item is fetched separately, unlike in the simpler handlers, because its cached hash has
    // to be cleared after the mortar is changed.
    MultiBlock* item = FindItem(*guid);
    Mortar* mortar = DeviceOf<Mortar>(item);
    if (!mortar) return;
    mortar->SetExplosionDelay(*delay);
    mortar->SetBulletSpeed(*speed);
    // Must follow both setters: a hash cached before them would not reflect the new delay and
    // speed.
    item->ClearCachedHash();
}

void SuspensionSyncHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto secondBase = c.Guid(0);
    const auto rootGuid = c.Guid(1);
    const auto rootId = c.Int(2);
    const auto suspension = c.Guid(3);
    if (!c.Ok(4)) return;
    // The payload order differs from the argument order: the second base is sent first but passed
    // last. Swapping the two GUIDs would still compile, as both are strings.
    if (Suspension* device = DeviceOf<Suspension>(*suspension)) device->Initialize(*rootGuid, *rootId, *secondBase);
}

void RecalculateMassProcessor::OnEvent(uint8_t code, int, const NetValue& content) {
    Content c(code, content);
    const auto step = c.Float(0);
    const auto active = c.Bool(1);
    if (!c.Ok(2)) return;
    // The steps the physics slider offers, with room for the float rounding of the sender's.
    constexpr float kSlack = 1e-5f;
    // The slack widens both ends of the range: a step 0.000005 above MaxFixedStep passes, one
    // 0.0001 above it is dropped, and with it the mass flag of the same event.
    if (*step < GameConstants::MinFixedStep - kSlack || *step > GameConstants::MaxFixedStep + kSlack) {
        Debug::LogWarning("event " + std::to_string(code) + " dropped: physics step " + std::to_string(*step) +
                          " s is outside the slider's range");
        return;
    }
    // Set before the service is looked up, so the step takes effect even where no mass service
    // exists.
    Time::SetFixedDeltaTime(*step);
    RecalculateMassService* mass = RecalculateMassService::Instance();
    if (!mass) return;
    mass->Active = *active;
    // Runs only when the flag arrives as false, and after Active is stored, so the recalculation
    // already sees the new state.
    if (!*active) mass->RecalculateMassForAll();
}

void ConnectionsDataRequestProcessor::OnEvent(uint8_t, int sender, const NetValue&) {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    const ConnectionsManager* connections = ConnectionsManager::Instance();
    // Peers that are not the master stay silent, so one request does not bring a reply from
    // everyone. The request's content is not read.
    if (!manager || !manager->IsMasterClient() || !connections) return;
    const std::optional<NetCustom> data = CustomTypes::Make(connections->GetData());
    if (!data) {
        Debug::LogError("the connections record type is not registered");
        return;
    }
    // The reply goes to the asking peer alone. The record is wrapped in an array of one, the shape
    // ConnectionsSyncEventHandler unpacks as item 0.
    manager->RaiseTo(M::MasterSendsConnectionsInfoEvent, NetValue(NetArray{*data}), sender);
}

void ConnectionsSyncEventHandler::OnEvent(uint8_t code, int, const NetValue& content) {
    const NetArray* items = content.Get<NetArray>();
    // Content that is not an array, an empty array and a record that does not read all end as an
    // empty optional, and are dropped together below.
    const std::optional<ConnectionsData> data =
        items && !items->empty() ? CustomTypes::Read<ConnectionsData>((*items)[0]) : std::nullopt;
    if (!data) {
        Debug::LogWarning("event " + std::to_string(code) + " dropped: bad connections record");
        return;
    }
    const ConnectionsManager* connections = ConnectionsManager::Instance();
    ConnectionRules* rules = ConnectionRules::Instance();
    if (!connections || !rules) return;
    // Only points named in the record are visited; a local point missing from it keeps its links.
    for (const auto& [guid, targets] : data->Data) {
        const Connection* point = connections->GetConnection(guid);
        if (!point) {
            // An unknown point skips just its own entry, and the rest of the table is still
            // applied.
            Debug::Log("No such connection " + guid);
            continue;
        }
        // A copy of the target GUIDs taken before any change, so making and cutting links below
        // does not disturb a walk over OutgoingConnections. Links whose other end is null are left
        // out.
        std::set<std::string> local;
        for (const auto& link : point->OutgoingConnections)
            if (const Connection* to = link.Connection.get()) local.insert(to->GUID.ToString());
        const std::set<std::string> wanted(targets.begin(), targets.end());
        // With local links A and B and wanted B and C, this loop connects C and the next one cuts
        // A; B is in both sets and is not touched.
        for (const std::string& target : targets)
            if (!local.contains(target)) rules->ConnectByGuid(guid, target);
        for (const std::string& target : local)
            if (!wanted.contains(target)) rules->DisconnectByGuid(guid, target);
    }
}
