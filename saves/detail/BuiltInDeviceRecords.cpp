/*
 * Builds the rows of functions that carry device state between live blocks and save records, and
 * registers them by item type. Save copies the state out. On loading, Restore runs in the first
 * wave and Apply in the second, when a block's connections can be followed; many rows let Restore
 * apply the record at once for an unlinked block. The rows hold no block or device, so one row
 * serves all blocks of its type, and each call looks its device up again.
 */
#include "saves/detail/BuiltInDeviceRecords.h"

#include <algorithm>

#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/guns/Cannon.h"
#include "blocks/guns/PotatoGun.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/lights/Lamps.h"
#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/shield/Shield.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "blocks/tv/Pixel.h"
#include "blocks/tv/TV.h"
#include "core/MultiBlock.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/records/MultiblockSave.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/DeviceRecordRegistry.h"

namespace detail {
namespace {

// Finds the device in the block or below it, null when there is none. The callers test for null,
// so a row does nothing to a block that lacks its device.
template <class T>
T* DeviceOf(MultiBlock& item) {
    return item.GetComponentInChildren<T>(true);
}

// On/off state and index. A linked switch is left alone by Restore and gets both from Apply.
DeviceRecordRow SwitchRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Switcher* s = DeviceOf<Switcher>(item)) record.Switch = SwitchSave{s->IsOn(), s->Index()};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        Switcher* s = DeviceOf<Switcher>(item);
        if (s == nullptr || !record.Switch) return;
        s->SetIsOn(record.Switch->IsOn);
        s->SetIndex(record.Switch->Index);
    };
    // The lambda takes its own copy of Apply, because the local row is gone by the time it runs.
    // The copy is made here, so Apply must be assigned before Restore; the other rows that capture
    // it need the same order.
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    return row;
}

// Like the switch, plus a glow colour that travels in the record's shared colour list instead of
// in PushButtonSave.
DeviceRecordRow PushButtonRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const PushButton* b = DeviceOf<PushButton>(item);
        if (b == nullptr) return;
        record.PushButton = PushButtonSave{b->IsOn(), b->Index()};
        // The position matters: AfterColors finds this colour by counting the paintable renderers,
        // so nothing else may be pushed between theirs and this one.
        record.Colors.push_back(b->EmissionOnColor);  // after the renderer colours
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        PushButton* b = DeviceOf<PushButton>(item);
        if (b == nullptr || !record.PushButton) return;
        b->SetIsOn(record.PushButton->IsOn);
        b->SetIndex(record.PushButton->Index);
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    row.AfterColors = [](MultiBlock& item, const MultiblockSave& record) {
        PushButton* b = DeviceOf<PushButton>(item);
        // With 3 paintable renderers, Colors[0] to Colors[2] are theirs and Colors[3] is the glow.
        // A record with only 3 colours has no glow saved, and the button keeps the one it has.
        const size_t glow = item.PaintableRenderers.size();
        if (b == nullptr || record.Colors.size() <= glow) return;
        b->EmissionOnColor = record.Colors[glow];
        b->SetIsOn(b->IsOn());  // shows the new glow colour
    };
    return row;
}

DeviceRecordRow LogicRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Logic* l = DeviceOf<Logic>(item)) record.Logic = LogicSave{l->IsOn()};
    };
    // Gates keep their output through the second wave: ApplySave has nothing for them.
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Logic* l = DeviceOf<Logic>(item);
        if (l == nullptr) return;
        // Init runs even without a record. The saved output is set after it, so that it has the
        // last word over whatever Init leaves.
        l->Init();
        if (record.Logic) l->SetIsOn(record.Logic->IsOn);
    };
    return row;
}

// A timer is restored completely in the first wave, linked or not, so the row has no Apply.
DeviceRecordRow TimerRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const Timer* t = DeviceOf<Timer>(item);
        if (t == nullptr) return;
        TimerSave save;
        save.IsOn = t->IsOn();
        save.Buffer.assign(t->Buffer.begin(), t->Buffer.end());  // a copy: written off the main thread
        save.BufferSize = t->BufferSize();
        record.Timer = std::move(save);
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Timer* t = DeviceOf<Timer>(item);
        if (t == nullptr) return;
        t->Init();
        if (!record.Timer) return;
        t->SetIsOn(record.Timer->IsOn);
        // Set before the buffer is filled, because the number of values to keep is worked out from
        // the timer's own size below.
        t->SetBufferSize(record.Timer->BufferSize);
        // The line never holds more than its size: a longer saved list keeps its newest values.
        const auto& saved = record.Timer->Buffer;
        // Ten saved values and a size of 4 keep the last 4; three saved values all stay. A
        // negative size counts as 0 and empties the line, where a direct cast to size_t would give
        // a huge number and keep everything.
        const size_t keep = std::min(saved.size(), static_cast<size_t>(std::max(t->BufferSize(), 0)));
        t->Buffer.assign(saved.end() - static_cast<std::ptrdiff_t>(keep), saved.end());
    };
    return row;
}

// Fills a row's Restore from its Apply: Init (when the device has one), then the record when unlinked.
template <class T>
void InitThenApplyWhenUnlinked(DeviceRecordRow& row) {
    // Takes Apply as it is at this moment, so call this helper after Apply has been assigned. If
    // the row has none, the test on `apply` reduces Restore to Init alone. Init runs for linked
    // blocks too; only the record waits for the second wave.
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (T* device = DeviceOf<T>(item)) device->Init();
        if (unlinked && apply) apply(item, record);
    };
}

// Maximum speed, current speed and the driver seat flag of a gas engine.
DeviceRecordRow EngineRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const GasEngine* e = DeviceOf<GasEngine>(item))
            record.Engine = EngineSave{e->MaxSpeed(), e->CurrentSpeed, e->IsDriverSeatConnected};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        GasEngine* e = DeviceOf<GasEngine>(item);
        if (e == nullptr || !record.Engine) return;
        e->SetMaxSpeed(record.Engine->MaxSpeed);
        e->CurrentSpeed = record.Engine->CurrentSpeed;
        // The record calls this flag IsInputConnected; it is the same value that Save took from
        // IsDriverSeatConnected.
        e->IsDriverSeatConnected = record.Engine->IsInputConnected;
    };
    InitThenApplyWhenUnlinked<GasEngine>(row);
    return row;
}

// One row kind for both jet item types; they share the Thruster part of the record.
DeviceRecordRow JetRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const JetEngine* j = DeviceOf<JetEngine>(item))
            record.Thruster = ThrusterSave{j->MaxForce(), j->IsDriverSeatConnected, j->IsOn()};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        JetEngine* j = DeviceOf<JetEngine>(item);
        if (j == nullptr || !record.Thruster) return;
        j->IsDriverSeatConnected = record.Thruster->IsInputConnected;
        j->SetMaxForce(record.Thruster->MaxForce);
        // Switched last, so that an engine turned on here already has its saved force and seat
        // flag.
        j->SetIsOn(record.Thruster->IsOn);
    };
    InitThenApplyWhenUnlinked<JetEngine>(row);
    return row;
}

// The saved step angles of the bearing whose connection point has the GUID text.
std::vector<int32_t> FindBearingTasks(const ControllerSave& save, const std::string& guidText) {
    // The first entry with this GUID wins if the record holds it twice.
    for (const BearingInfoSave& entry : save.Bearings)
        if (entry.connectionGUID == guidText) return entry.Tasks;
    // A bearing linked now but absent from the record is logged and gets zero for each step, so
    // the controller still lists it.
    Debug::LogError("failed to find bearing guid for controller");
    return std::vector<int32_t>(BearingInfo::kTaskCount, 0);
}

// Prefers the "ControllerConnection" object beside the controller, under the same parent. If the
// parent, that object or its Connection is missing, the block's own connection serves instead.
// That can be null too, so the caller tests the result.
Connection* ControllerPoint(MultiBlock& item, Controller& controller) {
    if (Transform* parent = controller.transform()->parent())
        if (Transform* child = parent->Find("ControllerConnection"))
            if (Connection* c = child->GetComponent<Connection>()) return c;
    return item.Connection.get();
}

// Saves the program of a controller: its position, speed, flags and the step angles of each
// bearing. The bearings are written by the GUID of their connection, as a pointer would mean
// nothing in a file.
DeviceRecordRow ControllerRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const Controller* c = DeviceOf<Controller>(item);
        if (c == nullptr) return;
        ControllerSave save;
        save.CurrentPosition = c->CurrentPosition;
        save.IsInputConnected = c->IsInputConnected;
        save.IsLooped = c->IsLooped();
        save.IsOn = c->IsOn();
        save.Speed = c->Speed();
        for (const BearingInfo& info : c->BearingInfos)
            save.Bearings.push_back({info.ConnectionGuid, std::vector<int32_t>(info.Tasks.begin(), info.Tasks.end())});
        record.Controller = std::move(save);
    };
    // Rebuilds the bearing list from the live outgoing connections and uses the record only to
    // look up the angles. The links must therefore exist before this runs. A saved bearing that is
    // no longer linked drops out, and a newly linked one comes in with zero steps.
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        Controller* c = DeviceOf<Controller>(item);
        if (c == nullptr || !record.Controller) return;
        const ControllerSave& save = *record.Controller;
        c->SetSpeed(save.Speed);
        c->SetIsOn(save.IsOn);
        c->SetIsLooped(save.IsLooped);
        c->BearingInfos.clear();
        // Never below 1: a saved 0 becomes 1, while 3.5 stays 3.5.
        c->CurrentPosition = std::max(save.CurrentPosition, 1.0f);
        if (Connection* point = ControllerPoint(item, *c)) {
            for (const ConnectionLinerendererCombination& link : point->OutgoingConnections) {
                Connection* target = link.Connection.get();
                // A link whose target is gone gets no entry.
                if (target == nullptr) continue;
                Transform* holder = target->transform()->parent();
                BearingInfo info;
                info.ConnectionGuid = target->GUID.ToString();
                // The bearing is searched for under the target's parent. When there is no parent
                // or no bearing, the entry stays with a null pointer, which the sort below allows
                // for.
                info.Bearing = holder ? holder->gameObject()->GetComponentInChildren<Bearing>(true) : nullptr;
                info.Tasks = Controller::NormalizeTasks(FindBearingTasks(save, info.ConnectionGuid));
                c->BearingInfos.push_back(std::move(info));
            }
        }
        // Orders the list by bearing index, with a missing bearing counted as 0. The sort is
        // stable, so equal indices keep the order of the connections: indices 2, none, 0 become
        // none, 0, 2.
        std::stable_sort(c->BearingInfos.begin(), c->BearingInfos.end(), [](const BearingInfo& a, const BearingInfo& b) {
            const int32_t ia = a.Bearing ? a.Bearing->Index() : 0;
            const int32_t ib = b.Bearing ? b.Bearing->Index() : 0;
            return ia < ib;
        });
        // Comes last, once the fields are set and the list is complete and sorted.
        c->ApplySettings();
    };
    // A linked controller only gets Init from Restore, since its bearings are found through
    // connections.
    InitThenApplyWhenUnlinked<Controller>(row);
    return row;
}

// The record names differ from the device's: Force is the bullet speed and Delay the explosion
// delay. Both are stored as whole numbers, so a speed of 12.4 comes back as 12.
DeviceRecordRow MortarRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Mortar* m = DeviceOf<Mortar>(item))
            record.Mortar = MortarSave{Mathf::RoundToInt(m->BulletSpeed), Mathf::RoundToInt(m->ExplosionDelay)};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        Mortar* m = DeviceOf<Mortar>(item);
        if (m == nullptr || !record.Mortar) return;
        m->BulletSpeed = static_cast<float>(record.Mortar->Force);
        m->ExplosionDelay = static_cast<float>(record.Mortar->Delay);
    };
    // The first wave only starts the device; its record comes with the second.
    row.Restore = [](MultiBlock& item, const MultiblockSave&, bool) {
        // The unlinked flag plays no part here: an unlinked mortar also waits for Apply to get its
        // values.
        if (Mortar* m = DeviceOf<Mortar>(item)) m->Init();
    };
    return row;
}

// For devices that only have to be started on loading. The row has no Save, so it adds nothing to
// the record.
template <class T>
DeviceRecordRow InitOnlyRow() {
    DeviceRecordRow row;
    row.Restore = [](MultiBlock& item, const MultiblockSave&, bool) {
        if (T* device = DeviceOf<T>(item)) device->Init();
    };
    return row;
}

// The light colour is the only state kept.
DeviceRecordRow FlashLightsRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const FlashLights* f = DeviceOf<FlashLights>(item)) record.FlashLights = FlashLightsSave{f->Color()};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        FlashLights* f = DeviceOf<FlashLights>(item);
        if (f != nullptr && record.FlashLights) f->SetColor(record.FlashLights->Color);
    };
    // The saved colour shows on the lights at once, on the body when first switched on.
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool) {
        if (FlashLights* f = DeviceOf<FlashLights>(item)) f->Init();
        // Applied to linked blocks as well, unlike in the engine row, and after Init so that the
        // saved colour stands. Apply tests for the device and the record itself, so no check is
        // needed here.
        apply(item, record);
    };
    return row;
}

DeviceRecordRow StrobeLightsRow() {
    DeviceRecordRow row;
    row.Restore = [](MultiBlock& item, const MultiblockSave&, bool) {
        // Starts all the strobe lights in the block; DeviceOf would give just one of them.
        for (StrobeLight* s : item.GetComponentsInChildren<StrobeLight>(true)) s->Init();
    };
    return row;
}

// Text and two colours, restored in one go whether the block is linked or not.
DeviceRecordRow SignRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Sign* s = DeviceOf<Sign>(item)) record.Sign = SignSave{s->Text, s->TextColor, s->BackgroundColor};
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Sign* s = DeviceOf<Sign>(item);
        if (s == nullptr) return;
        // The fields are filled before Init, so it already starts with the saved text and colours.
        // Without a record the sign starts with its own.
        if (record.Sign) {
            s->Text = record.Sign->Text;
            s->TextColor = record.Sign->TextColor;
            s->BackgroundColor = record.Sign->BackColor;
        }
        s->Init();
    };
    return row;
}

DeviceRecordRow SpeechBlockRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const SpeechBlock* b = DeviceOf<SpeechBlock>(item))
            record.SpeechBlock = SpeechBlockSave{b->Text, b->BaseFrequency, b->Voice};
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        SpeechBlock* b = DeviceOf<SpeechBlock>(item);
        if (b == nullptr) return;
        // The reverse of the sign's order: Init first, then the fields, then Apply(), which has to
        // follow them to see the saved values. Without a record the block stays as Init left it.
        b->Init();
        if (!record.SpeechBlock) return;
        b->Text = record.SpeechBlock->Text;
        b->BaseFrequency = record.SpeechBlock->BaseFrequency;
        b->Voice = record.SpeechBlock->Voice;
        b->Apply();
    };
    return row;
}

DeviceRecordRow ShieldRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const Shield* s = DeviceOf<Shield>(item)) record.Shield = ShieldSave{s->Size()};
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        Shield* s = DeviceOf<Shield>(item);
        if (s == nullptr) return;
        s->Init();
        // Set after Init so that the saved size is the one that remains.
        if (record.Shield) s->SetSize(record.Shield->Size);
    };
    return row;
}

// Sort key for the driver seat's buttons: the index of the push button, or else of the switch,
// found in the object. An empty reference or an object with neither counts as 0 and so sorts with
// the lowest.
int32_t PanelIndex(const Ref<GameObject>& entry) {
    const GameObject* o = entry.get();
    if (o == nullptr) return 0;
    if (const PushButton* b = o->GetComponentInChildren<PushButton>(true)) return b->Index();
    if (const Switcher* s = o->GetComponentInChildren<Switcher>(true)) return s->Index();
    return 0;
}

// Stores just the wheel rotation. The order of the buttons isn't in this part of the record; Apply
// works it out again from the buttons' own indices.
DeviceRecordRow DriverSeatRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        if (const DriverSeat* seat = DeviceOf<DriverSeat>(item)) record.DriverSeat = DriverSeatSave{seat->WheelRotation};
    };
    row.Apply = [](MultiBlock& item, const MultiblockSave& record) {
        DriverSeat* seat = DeviceOf<DriverSeat>(item);
        if (seat == nullptr || !record.DriverSeat) return;
        seat->WheelRotation = record.DriverSeat->WheelRotation;
        // Reads the indices the buttons have now, so they must be linked and have their own
        // records applied first; an index set later doesn't move a button. Indices 3, 0, 1 become
        // 0, 1, 3, and equal ones keep their order.
        std::stable_sort(seat->Buttons.begin(), seat->Buttons.end(),
                         [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return PanelIndex(a) < PanelIndex(b); });
    };
    row.Restore = [apply = row.Apply](MultiBlock& item, const MultiblockSave& record, bool unlinked) {
        if (unlinked) apply(item, record);
    };
    return row;
}

// A mod block: identity, the script's five data maps and its current looks (override or the
// description's). Restored in that order, then Init, so the script finds its data at load.
template <class V>
SaveDictionary<V> ToSave(const std::map<std::string, V>& map) {
    // Copies the pairs in the map's key order, so later changes to the device's map don't change
    // which entries the record has.
    return SaveDictionary<V>(map.begin(), map.end());
}

// An absent dictionary leaves the device's map as it is, while a present but empty one clears it.
// If a key comes twice, the later value wins.
template <class V>
void FromSave(const std::optional<SaveDictionary<V>>& saved, std::map<std::string, V>& map) {
    if (!saved) return;
    map.clear();
    for (const auto& [key, value] : *saved) map[key] = value;
}

// There is no Apply: everything is restored in the first wave, whether the block is linked or not.
DeviceRecordRow ModBlockRow() {
    DeviceRecordRow row;
    row.Save = [](MultiBlock& item, MultiblockSave& record) {
        const SimpleModBlock* m = DeviceOf<SimpleModBlock>(item);
        if (m == nullptr) return;
        SimpleModBlockSave save;
        save.uuid = m->UUID;
        save.modname = m->ModName;
        save.modinfo = m->ModInfo;
        save.dataInt = ToSave(m->DataInt);
        save.dataString = ToSave(m->DataString);
        save.dataBoolean = ToSave(m->DataBoolean);
        save.dataFloat = ToSave(m->DataFloat);
        save.dataVector3 = ToSave(m->DataVector3);
        save.dif = m->DifTexture();
        save.nor = m->NorTexture();
        save.met = m->MetTexture();
        save.scale = m->MeshScale();
        save.mesh = m->MeshPath();
        record.SimpleModBlock = std::move(save);
    };
    row.Restore = [](MultiBlock& item, const MultiblockSave& record, bool) {
        SimpleModBlock* m = DeviceOf<SimpleModBlock>(item);
        // Without a record nothing is touched, and Init isn't run from here either.
        if (m == nullptr || !record.SimpleModBlock) return;
        const SimpleModBlockSave& save = *record.SimpleModBlock;
        m->UUID = save.uuid;
        m->ModName = save.modname;
        m->ModInfo = save.modinfo;
        FromSave(save.dataInt, m->DataInt);
        FromSave(save.dataString, m->DataString);
        FromSave(save.dataBoolean, m->DataBoolean);
        FromSave(save.dataFloat, m->DataFloat);
        FromSave(save.dataVector3, m->DataVector3);
        // An empty path means nothing was saved for that look, so the block keeps its current one;
        // the same goes for the other two textures and the mesh.
        if (!save.dif.empty()) m->SetDifTexture(save.dif);
        if (!save.nor.empty()) m->SetNorTexture(save.nor);
        if (!save.met.empty()) m->SetMetTexture(save.met);
        if (!save.mesh.empty()) m->SetMeshPath(save.mesh);
        // Set without a test, as a scale has no empty value that could mark it as missing.
        m->SetMeshScale(save.scale);
        m->Init();
    };
    return row;
}

}  // namespace

// Ties each item type to its row. Types whose blocks carry the same device class get the same kind
// of row and so share one part of the record.
void RegisterBuiltInDeviceRecords(DeviceRecordRegistry& registry) {
    registry.Register(ItemType::Switch, SwitchRow());
    registry.Register(ItemType::PushButton, PushButtonRow());
    // The gates differ only in item type here; each keeps just its output, in the record's Logic
    // part.
    for (ItemType gate : {ItemType::LogicAnd, ItemType::LogicOr, ItemType::LogicXor, ItemType::LogicNand,
                          ItemType::LogicNor, ItemType::LogicNxor})
        registry.Register(gate, LogicRow());
    registry.Register(ItemType::Timer, TimerRow());
    registry.Register(ItemType::Engine, EngineRow());
    registry.Register(ItemType::Thruster, JetRow());
    registry.Register(ItemType::VK1_A_Jet, JetRow());
    registry.Register(ItemType::Controller, ControllerRow());
    registry.Register(ItemType::Mortar, MortarRow());
    registry.Register(ItemType::DriverSeat, DriverSeatRow());
    registry.Register(ItemType::Pixel, InitOnlyRow<Pixel>());
    registry.Register(ItemType::TV, InitOnlyRow<TV>());
    registry.Register(ItemType::SimpleModBlock, ModBlockRow());
    // A wheel mod block is saved through its SimpleModBlock device, into the same record part as a
    // plain one.
    registry.Register(ItemType::WheelModBlock, ModBlockRow());
    registry.Register(ItemType::Cannon, InitOnlyRow<Cannon>());
    registry.Register(ItemType::PotatoGun, InitOnlyRow<PotatoGun>());
    registry.Register(ItemType::FlashLights, FlashLightsRow());
    registry.Register(ItemType::StrobeLights, StrobeLightsRow());
    registry.Register(ItemType::HeadLamp, InitOnlyRow<HeadLamp>());
    registry.Register(ItemType::Beacon, InitOnlyRow<Beacon>());
    registry.Register(ItemType::Sign, SignRow());
    registry.Register(ItemType::SpeechBlock, SpeechBlockRow());
    registry.Register(ItemType::Shield, ShieldRow());
}

}  // namespace detail
