/*
 * Brings an existing item or bearing back to its saved state. RestoreDeviceState runs the registry
 * hooks for the item's kind, paints it, files seats and suspension parts in the context by GUID
 * and then adds its connection points. Each added point is also announced through the EventBus,
 * and its entry lets a later ApplySave reach the object and its record again. The entries hold
 * plain pointers to the records, so the save must outlive them, and item.GUID must be set
 * beforehand because it is the lookup key.
 */
#include "saves/restore/DeviceStateRestorer.h"

#include <memory>

#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/SerializableGuid.h"
#include "core/bearings/Bearing.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "core/paint/StandardPainter.h"
#include "core/records/MultiblockSave.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "saves/DeviceRecordRegistry.h"
#include "saves/ItemSaveRules.h"
#include "saves/restore/RestoreContext.h"

namespace {

// Which renderer gets which saved colour on a restore.
enum class RestoredColors { None, Glass, EachRenderer, Renderer0, SciFiCab, Hover, Seven };

// A kind not listed gets None, so colours saved for it are ignored. A new paintable kind has to be
// added here to get its colours back.
RestoredColors RestoredColorsOf(ItemType type) {
    using T = ItemType;
    switch (type) {
        case T::GlassBlock: case T::GlassCab1: case T::GlassCab2: case T::GlassCab3:
            return RestoredColors::Glass;
        case T::WheelMilitary: case T::WheelThin: case T::Corner: case T::Cube: case T::Edge: case T::Inner:
        case T::WheelPlane: case T::MonsterWheel: case T::X7Wheel: case T::Engine: case T::VK1_A_Jet:
        case T::DriverSeat: case T::PassengerSeat: case T::Switch: case T::PushButton:
            return RestoredColors::EachRenderer;
        case T::Suspension: case T::SuspensionSecondBase: case T::SpeechBlock: case T::HeadLamp: case T::Shield:
            return RestoredColors::Renderer0;
        case T::SciFiCab: return RestoredColors::SciFiCab;
        case T::HoverEngine: return RestoredColors::Hover;
        case T::StrobeLights: return RestoredColors::Seven;
        default: return RestoredColors::None;
    }
}

void Paint(MultiBlock& item, size_t rendererIndex, const Color& color, bool secondary) {
    // An index past the end is skipped, which lets callers use fixed indices without knowing how
    // many renderers the template has.
    if (rendererIndex >= item.PaintableRenderers.size()) return;
    if (Renderer* r = item.PaintableRenderers[rendererIndex].get()) DeviceStateRestorer::PaintRenderer(*r, color, secondary);
}

// Only indices present in both the renderer list and the saved colours are painted.
void RestoreColors(MultiBlock& item, const MultiblockSave& record) {
    const std::vector<Color>& colors = record.Colors;
    if (colors.empty()) return;
    switch (RestoredColorsOf(item.ItemType)) {
        case RestoredColors::None: return;
        case RestoredColors::Glass:
            // Only the first painter that still exists takes the colour, and the loop ends there.
            for (const Ref<StandardPainter>& painter : item.StandardPainters)
                if (StandardPainter* p = painter.get()) {
                    p->Paint(colors[0]);
                    return;
                }
            Paint(item, 0, colors[0], false);  // a glass template without its painter
            return;
        case RestoredColors::EachRenderer:
            // With three renderers and two saved colours, renderers 0 and 1 are painted and
            // renderer 2 keeps its material.
            for (size_t i = 0; i < item.PaintableRenderers.size() && i < colors.size(); ++i) Paint(item, i, colors[i], true);
            return;
        case RestoredColors::Renderer0: Paint(item, 0, colors[0], true); return;
        case RestoredColors::SciFiCab:
            Paint(item, 0, colors[0], true);
            // The second colour goes to the main colour of renderer 1, while the first went to the
            // secondary colour of renderer 0. A record with one colour leaves renderer 1 as it is.
            if (colors.size() > 1) Paint(item, 1, colors[1], false);
            return;
        case RestoredColors::Hover:
            // One saved colour is spread over up to three renderers.
            for (size_t i = 0; i < 3; ++i) Paint(item, i, colors[0], true);
            return;
        case RestoredColors::Seven:
            for (size_t i = 0; i < 7 && i < colors.size(); ++i) Paint(item, i, colors[i], true);
            return;
    }
}

// Call this after TakeGuid, so that listeners see the point under its final GUID.
void Register(Connection& connection) {
    ConnectionEventArgs args;
    args.Connection = &connection;
    EventBus::DispatchEvent("RegisterConnection", args);
}

// A GUID text from the save; a bad one leaves the point's own GUID (logged as a problem).
void TakeGuid(RestoreContext& context, Connection& connection, const ConnectionSave& save) {
    if (save.GUID) {
        if (auto guid = SerializableGuid::FromString(*save.GUID)) {
            connection.GUID = *guid;
            return;
        }
    }
    // A missing GUID and an unreadable one both end up here. A new one is made only if the point
    // has none of its own, so the point never stays without an identity.
    if (connection.GUID.IsEmpty()) connection.GUID = Guid::NewGuid();
    context.Problem("connection point with a bad GUID \"" + save.GUID.value_or("") + "\" keeps " +
                    connection.GUID.ToString());
}

}  // namespace

// `secondary` picks both the shader property and the material kind of the snapshot, so the two
// always agree. A renderer without a material is left alone.
void DeviceStateRestorer::PaintRenderer(Renderer& renderer, const Color& color, bool secondary) {
    const std::shared_ptr<Material> current = renderer.sharedMaterial();
    if (!current) return;
    // Painting a copy keeps the colour from spreading to other renderers that share the current
    // material.
    auto painted = std::make_shared<Material>(*current);
    painted->SetColor(secondary ? "_SecondaryColor" : "_Color", color);
    const MaterialSnapshot snapshot(secondary ? MaterialKind::Paintable : MaterialKind::Standard, *painted);
    PaintMaterialCache& cache = PaintMaterialCache::Instance();
    cache.Set(snapshot, painted);
    // The renderer takes what the cache returns for this snapshot, so renderers with equal
    // snapshots can share a material.
    renderer.SetSharedMaterial(cache.Get(snapshot));
}

// A kind without a registry row, or whose row has no Apply, is left unchanged.
void DeviceStateRestorer::ApplySave(MultiBlock& item, const MultiblockSave& record) {
    if (const DeviceRecordRow* row = DeviceRecordRegistry::Instance().Find(item.ItemType); row && row->Apply)
        row->Apply(item, record);
}

void DeviceStateRestorer::ApplySave(Bearing& bearing, const BearingSave& record, Block& block) {
    bearing.IsControlledByEngine = record.IsControlledByEngine;
    bearing.IsControlledBySeat = record.IsControlledBySeat;
    bearing.IsNeutral = record.IsNeutral;
    // The multiplier belongs to the side of the carrying block, not to the bearing. Side is a raw
    // value from the save, so it is checked before the cast; an invalid one skips only the
    // multiplier, and the flags above stay applied.
    if (IsValidBlockSide(record.Side)) block.SetMultiplierBySide(static_cast<BlockSide>(record.Side), record.Multiplier);
}

// An entry is filled for an item or for a bearing, never both, so at most one branch does work. An
// entry whose object or record is missing is passed over.
void DeviceStateRestorer::ApplySave(const ConnectionRecord& record) {
    if (MultiBlock* item = record.MultiBlock.get()) {
        if (record.MultiblockRecord) ApplySave(*item, *record.MultiblockRecord);
    } else if (Bearing* bearing = record.Bearing.get()) {
        if (Block* block = record.Block.get(); block && record.BearingRecord)
            ApplySave(*bearing, *record.BearingRecord, *block);
    }
}

void DeviceStateRestorer::AddConnectionRecord(RestoreContext& context, MultiBlock& item, const MultiblockSave& record) {
    // No saved point is a normal case and is not reported, unlike a saved point that the template
    // cannot take.
    if (!record.Connection) return;
    Connection* connection = item.Connection.get();
    if (connection == nullptr) {
        context.Problem("saved connection point of " + item.gameObject()->name() + " has no point on its template");
        return;
    }
    TakeGuid(context, *connection, *record.Connection);
    ConnectionRecord entry;
    entry.Save = *record.Connection;
    entry.Connection = connection;
    entry.MultiBlock = &item;
    // A pointer to the caller's record, while Save above is a copy.
    entry.MultiblockRecord = &record;
    context.ConnectionRecords.push_back(std::move(entry));
    Register(*connection);
}

void DeviceStateRestorer::AddConnectionRecord(RestoreContext& context, Bearing& bearing, const BearingSave& record,
                                              Block& block) {
    if (!record.Connection) return;
    // The search starts at RootObject when there is one, because the point may lie outside the
    // bearing's own object.
    GameObject* top = bearing.RootObject ? bearing.RootObject.get() : bearing.gameObject();
    Connection* connection = top->GetComponentInChildren<Connection>(true);
    if (connection == nullptr) {
        context.Problem("saved bearing connection point has no point on the bearing template");
        return;
    }
    TakeGuid(context, *connection, *record.Connection);
    ConnectionRecord entry;
    entry.Save = *record.Connection;
    entry.Connection = connection;
    entry.Bearing = &bearing;
    entry.BearingRecord = &record;
    entry.Block = &block;
    context.ConnectionRecords.push_back(std::move(entry));
    Register(*connection);
}

void DeviceStateRestorer::AddConnectionRecords(RestoreContext& context, MultiBlock& item, const MultiblockSave& record) {
    // Pairs points by index up to the shorter list: three saved entries on an item with two points
    // restore the first two.
    for (size_t i = 0; i < record.Connections.size() && i < item.Connections.size(); ++i) {
        Connection* connection = item.Connections[i].get();
        // An empty slot is skipped without shifting the later pairs.
        if (connection == nullptr) continue;
        TakeGuid(context, *connection, record.Connections[i]);
        ConnectionRecord entry;
        entry.Save = record.Connections[i];
        entry.Connection = connection;
        entry.MultiBlock = &item;
        entry.MultiblockRecord = &record;
        context.ConnectionRecords.push_back(std::move(entry));
        Register(*connection);
    }
}

void DeviceStateRestorer::RestoreDeviceState(const MultiblockSave& record, MultiBlock& item, RestoreContext& context) {
    // True when the record has no single connection point or that point counts no connections; the
    // Restore hook gets it as an argument.
    const bool unlinked = !record.Connection || record.Connection->ConnectionsCount == 0;
    const DeviceRecordRow* row = DeviceRecordRegistry::Instance().Find(item.ItemType);
    // The jet takes its colours before its engine starts; every other kind after its device.
    const bool colorsFirst = item.ItemType == ItemType::VK1_A_Jet;
    if (colorsFirst) RestoreColors(item, record);
    if (row && row->Restore) row->Restore(item, record, unlinked);
    if (!colorsFirst) RestoreColors(item, record);
    // Runs after painting for every kind, the jet included, so this hook can build on the final
    // colours.
    if (row && row->AfterColors) row->AfterColors(item, record);

    // The key is the GUID of the live item, not the text in the record.
    const std::string guid = item.GUID.ToString();
    if (item.ItemType == ItemType::DriverSeat) {
        if (DriverSeat* seat = item.GetComponentInChildren<DriverSeat>(true)) context.DriverSeats[guid] = seat;
    } else if (item.ItemType == ItemType::PassengerSeat) {
        if (PassengerSeat* seat = item.GetComponentInChildren<PassengerSeat>(true)) context.PassengerSeats[guid] = seat;
    } else if (item.ItemType == ItemType::Suspension) {
        if (Suspension* s = item.GetComponentInChildren<Suspension>(true)) context.Suspensions[guid] = s;
    } else if (item.ItemType == ItemType::SuspensionSecondBase) {
        if (SuspensionSecondBase* b = item.GetComponentInChildren<SuspensionSecondBase>(true)) context.SecondBases[guid] = b;
    }

    // The kind decides which member is read, not what the record holds: a kind with the Single
    // rule ignores Connections even when it is filled.
    switch (detail::ItemSaveRuleOf(item.ItemType).connections) {
        case detail::SavedConnections::None: break;
        case detail::SavedConnections::Single: AddConnectionRecord(context, item, record); break;
        case detail::SavedConnections::Several: AddConnectionRecords(context, item, record); break;
    }
}
