/*
 * Walks a live Root and copies its state into a RootSave, a few cells or items per frame. A first
 * pass over the matrix cells writes bearings at once and collects the items it meets; a second
 * pass writes those items, so their state is read later than that of the bearings. The scene may
 * change between frames, so the Root and its items are held as Refs and checked again after a
 * wait. Progress events carry SaveManager's count of saved Roots, which goes up once per Root. The
 * dynamic routine awaits the same walk, then adds pose, mass and joint.
 */
#include "saves/RootSerializer.h"

#include <unordered_set>

#include "blocks/bearings/JointRecords.h"
#include "blocks/connections/ConnectionRecords.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/paint/Paintable.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/DeviceRecordRegistry.h"
#include "saves/ItemSaveRules.h"
#include "saves/SaveManager.h"
#include "saves/SaveProgressEventArgs.h"

namespace {

constexpr std::string_view kSecondary = "_SecondaryColor";
constexpr std::string_view kPrimary = "_Color";
constexpr int kPerFrame = 9;  // a frame break before every tenth cell or item

// The index is read from SaveManager at the moment of sending, so the same call names the next
// Root once RootsSaved has gone up.
void SendProgress(float progress) {
    SaveProgressEventArgs args;
    args.RootIndex = SaveManager::Instance().RootsSaved;
    args.Progress = progress;
    EventBus::DispatchEvent("SaveProgress", args);
}

// A null renderer or one without a material gives white instead of being left out, so later
// colours in a list keep their index.
Color MaterialColor(const Renderer* renderer, std::string_view property) {
    if (renderer == nullptr) return Color::white;
    const std::shared_ptr<Material> material = renderer->sharedMaterial();
    return material ? material->GetColor(property) : Color::white;
}

// Does no bounds check of its own: the callers compare the index with the renderer count first.
Color RendererColor(const MultiBlock& item, size_t index, std::string_view property) {
    return MaterialColor(item.PaintableRenderers[index].get(), property);
}

// Appends to out without clearing it, so the list should arrive empty. The rule decides both which
// renderers are read and which of the two shader properties is taken.
void SaveColors(const MultiBlock& item, detail::SavedColors rule, std::vector<Color>& out) {
    using detail::SavedColors;
    const size_t count = item.PaintableRenderers.size();
    switch (rule) {
        case SavedColors::None: return;
        case SavedColors::Renderer0Primary:
            if (count > 0) out.push_back(RendererColor(item, 0, kPrimary));
            return;
        case SavedColors::EachRenderer:
            for (size_t i = 0; i < count; ++i) out.push_back(RendererColor(item, i, kSecondary));
            return;
        case SavedColors::Renderer0:
            if (count > 0) out.push_back(RendererColor(item, 0, kSecondary));
            return;
        // The two entries come from different properties: renderer 0 gives its secondary colour,
        // renderer 1 its primary. With a single renderer the list ends after one entry.
        case SavedColors::SciFiCab:
            if (count > 0) out.push_back(RendererColor(item, 0, kSecondary));
            if (count > 1) out.push_back(RendererColor(item, 1, kPrimary));
            return;
        case SavedColors::SevenRenderers:
            // Stops at whichever bound comes first: five renderers give five colours, nine give
            // seven.
            for (size_t i = 0; i < 7 && i < count; ++i) out.push_back(RendererColor(item, i, kSecondary));
            return;
    }
}

// The pose of `t` in `frame`'s space, composed through the local poses in between so that the usual
// case (item -> container at identity -> Root) reproduces the local values exactly.
void PoseIn(const Transform& t, const Transform& frame, Vector3& position, Quaternion& rotation) {
    // If frame is the direct parent, or t has no parent, the loop below does nothing and these
    // values are the result.
    position = t.localPosition();
    rotation = t.localRotation();
    for (const Transform* p = t.parent(); p != nullptr && p != &frame; p = p->parent()) {
        // Moves the pose one level up: scale, then rotate, then shift by the parent's local
        // values. An item at (1,0,0) in an unrotated container at (0,3,0) with scale 2 on each
        // axis lands at (2,3,0). The parent's rotation goes on the left, because it applies after
        // the child's.
        position = p->localRotation() * Vector3::Scale(p->localScale(), position) + p->localPosition();
        rotation = p->localRotation() * rotation;
        if (p->parent() == nullptr) {
            // `frame` is not above `t`: fall back to the world-space relation.
            position = frame.InverseTransformPoint(t.position());
            rotation = Quaternion::Inverse(frame.rotation()) * t.rotation();
            return;
        }
    }
}

}  // namespace

// ---- item records --------------------------------------------------------------------------------------

MultiblockSave RootSerializer::SaveMultiblockBase(MultiBlock& item) {
    MultiblockSave record;
    record.IsGrounded = item.IsGrounded;
    record.ItemType = item.ItemType;
    // Without a Root there is no frame to measure against, so the pose relative to the direct
    // parent is kept.
    if (Root* root = item.Root.get()) {
        PoseIn(*item.transform(), *root->transform(), record.Position, record.Rotation);
    } else {
        record.Position = item.transform()->localPosition();
        record.Rotation = item.transform()->localRotation();
    }
    record.GUID = item.GUID.ToString();
    for (const Ref<Decoration>& ref : item.Decorations) {
        Decoration* decoration = ref.get();
        // Empty Refs are left out, so the saved list can be shorter than item.Decorations.
        if (decoration == nullptr) continue;
        DecorationSave save;
        save.ItemType = decoration->ItemType;
        save.LocalPosition = decoration->transform()->localPosition();
        save.LocalRotation = decoration->transform()->localRotation();
        for (const Ref<Renderer>& renderer : decoration->ColourRenderers())
            save.Colors.push_back(MaterialColor(renderer.get(), kSecondary));
        record.Decorations.push_back(std::move(save));
    }
    return record;
}

ConnectionSave RootSerializer::SaveConnection(const Connection& connection) {
    return ConnectionRecords::ToSave(connection);
}

void RootSerializer::SaveConnections(const MultiBlock& item, MultiblockSave& record) {
    for (const Ref<Connection>& ref : item.Connections)
        if (const Connection* c = ref.get()) record.Connections.push_back(SaveConnection(*c));
}

bool RootSerializer::SaveMultiblock(MultiBlock& item, MultiblockSave& out) {
    const detail::ItemSaveRule rule = detail::ItemSaveRuleOf(item.ItemType);
    // Returns before out is touched, so after false the caller still has whatever it passed in.
    if (!rule.saved) return false;
    // Replaces the whole record, so it must run before colours, device fields and connections are
    // added; run later, it would wipe them.
    out = SaveMultiblockBase(item);
    SaveColors(item, rule.colors, out.Colors);
    // Device fields are added only for a kind whose row has a Save function. That function sees
    // the common part and the colours, but not yet the connections written below.
    if (const DeviceRecordRow* row = DeviceRecordRegistry::Instance().Find(item.ItemType); row && row->Save)
        row->Save(item, out);
    if (rule.connections == detail::SavedConnections::Single) {
        if (const Connection* c = item.Connection.get()) out.Connection = SaveConnection(*c);
    } else if (rule.connections == detail::SavedConnections::Several) {
        SaveConnections(item, out);
    }
    return true;
}

// ---- bearings ------------------------------------------------------------------------------------------

void RootSerializer::SetBearingJointGuid(BearingSave& record, BlockSide side, std::string guidText) {
    // Bottom goes to the field named Down; the other sides match their field names. A value
    // outside these six leaves the record unchanged.
    switch (side) {
        case BlockSide::Up: record.UpJointGUID = std::move(guidText); break;
        case BlockSide::Bottom: record.DownJointGUID = std::move(guidText); break;
        case BlockSide::Left: record.LeftJointGUID = std::move(guidText); break;
        case BlockSide::Right: record.RightJointGUID = std::move(guidText); break;
        case BlockSide::Back: record.BackJointGUID = std::move(guidText); break;
        case BlockSide::Forward: record.ForwardJointGUID = std::move(guidText); break;
    }
}

// Draws on three sources: the block gives the cell, multiplier and joint, the mounted object gives
// the pose, and the Bearing component gives colour, index and control flags. Whatever is not found
// keeps the default of BearingSave.
BearingSave RootSerializer::SaveBearing(Block& block, BlockSide side, GameObject& bearingObject) {
    BearingSave save;
    save.BlockPoint = block.PointInRoot;
    save.Position = bearingObject.transform()->localPosition();
    save.Rotation = bearingObject.transform()->localRotation();
    save.Side = static_cast<int32_t>(side);
    save.Multiplier = block.GetMultiplierBySide(side);
    // The component is looked for below the mounted object first and above it only if that finds
    // nothing.
    Bearing* bearing = bearingObject.GetComponentInChildren<Bearing>(true);
    if (bearing == nullptr) bearing = bearingObject.GetComponentInParent<Bearing>();
    // Start of the connection search: the bearing's RootObject when it has one, otherwise the
    // mounted object.
    GameObject* top = &bearingObject;
    if (bearing != nullptr) {
        save.Color = MaterialColor(bearing->MeshRenderer.get(), kSecondary);
        save.Index = bearing->Index();
        save.IsNeutral = bearing->IsNeutral;
        save.IsControlledByEngine = bearing->IsControlledByEngine;
        save.IsControlledBySeat = bearing->IsControlledBySeat;
        if (GameObject* root = bearing->RootObject.get()) top = root;
    }
    if (const Connection* c = top->GetComponentInChildren<Connection>(true)) save.Connection = SaveConnection(*c);
    if (ConfigurableJoint* joint = block.GetJointBySide(side)) {
        // The GUID stored for this side is that of the Root found on the joint's object, which is
        // how the bearing's record refers to the Root it carries.
        if (const Root* carrier = joint->GetComponent<Root>()) SetBearingJointGuid(save, side, carrier->GUID.ToString());
    }
    return save;
}

// ---- dynamic Root fields -------------------------------------------------------------------------------

void RootSerializer::SaveJointFields(Root& root, RootSave& record) {
    record.SavedAnchor = root.SavedAnchor;
    record.RelativePosition = root.RelativePosition;
    record.RelativeRotation = root.RelativeRotation;
    record.Position = root.transform()->localPosition();
    record.Rotation = root.transform()->localRotation();
    // The Root's own reference is preferred, and the component lookup is the fallback. With
    // neither, Mass keeps its default.
    Rigidbody* body = root.Rigidbody ? root.Rigidbody.get() : root.GetComponent<Rigidbody>();
    if (body != nullptr) record.Mass = body->mass();
    const ConfigurableJoint* joint = root.GetComponent<ConfigurableJoint>();
    // Everything above is saved with or without a joint; the two GUIDs and the Joint record below
    // are filled only when there is one.
    if (joint == nullptr) return;
    if (const MultiBlock* attached = root.MultiblockAttachedToBearing.get())
        record.MultiblockAttachedToBearingGUID = attached->GUID.ToString();
    if (const SuspensionSecondBase* base = root.SuspensionSecondBase.get())
        if (const MultiBlock* item = base->GetComponentInParent<MultiBlock>(true))
            record.SuspensionSecondBaseGUID = item->GUID.ToString();
    record.Joint = JointRecords::ToSave(*joint);
}

// ---- routines ------------------------------------------------------------------------------------------

Routine RootSerializer::SerializeRootRoutine(Root& rootIn, Completion done) {
    Ref<Root> root(&rootIn);
    RootSave save;
    save.GUID = rootIn.GUID.ToString();
    // The keys are held in a local vector, so changes to the matrix during a frame break do not
    // disturb the iteration; each block is looked up afresh when its turn comes.
    const std::vector<Point> cells = rootIn.GetMatrix().Keys();
    const size_t n = cells.size();
    // Each pass fills half of the bar. With 20 cells half is 0.025, so the break before cell 9
    // reports 0.225. The zero case avoids dividing by an empty matrix.
    const float half = n > 0 ? 1.0f / static_cast<float>(n * 2) : 0.0f;
    std::vector<Ref<MultiBlock>> items;
    std::unordered_set<const MultiBlock*> seen;
    static constexpr BlockSide kSides[] = {BlockSide::Back, BlockSide::Forward, BlockSide::Left,
                                           BlockSide::Right, BlockSide::Up, BlockSide::Bottom};
    int counter = 0;
    bool lost = false;
    for (size_t i = 0; i < n && !lost; ++i) {
        // The turn that breaks does not raise the counter, so breaks fall before indices 9, 19,
        // 29: nine cells first, then ten at a time.
        if (counter == kPerFrame) {
            counter = 0;
            SendProgress(static_cast<float>(i) * half);
            co_await WaitForNextFrame{};
            // The Root can be destroyed during the wait. From the first break on, only the Ref may
            // be used, not rootIn.
            if (!root) { lost = true; break; }
        } else {
            ++counter;
        }
        Block* block = root->GetMatrix().Get(cells[i]);
        if (block == nullptr) continue;
        // An item covering four cells is met four times; insert reports true only for the first,
        // so it is listed once.
        if (MultiBlock* item = block->MultiBlock.get(); item && seen.insert(item).second) items.emplace_back(item);
        for (BlockSide side : kSides) {
            if (GameObject* bearing = block->GetBearingBySide(side))
                save.Bearings.push_back(SaveBearing(*block, side, *bearing));
        }
    }
    counter = 0;
    for (size_t i = 0; i < items.size() && !lost; ++i) {
        if (counter == kPerFrame) {
            counter = 0;
            // half comes from the cell count, but a cell adds at most one item, so i * half stays
            // below 0.5 here. With 20 cells and 12 items the only break reports 0.725.
            SendProgress(static_cast<float>(i) * half + 0.5f);
            co_await WaitForNextFrame{};
            if (!root) { lost = true; break; }
        } else {
            ++counter;
        }
        MultiBlock* item = items[i].get();
        if (item == nullptr) continue;
        MultiblockSave record;
        if (SaveMultiblock(*item, record)) save.Multiblocks.push_back(std::move(record));
    }
    if (lost) Debug::LogWarning("a Root went away while it was being saved; its record ends where it was read");
    SendProgress(1.0f);
    co_await WaitForNextFrame{};
    SaveManager& saves = SaveManager::Instance();
    // Raised between the two events, so 1.0 goes out under this Root's index and 0.0 under the
    // next one.
    ++saves.RootsSaved;
    SendProgress(0.0f);
    co_await WaitForNextFrame{};
    if (done) done(std::move(save));
}

Routine RootSerializer::DynamicRootRoutine(Root& rootIn, Completion done) {
    Ref<Root> root(&rootIn);
    RootSave result;
    // The lambda writes into a local of this coroutine, so the inner routine has to be awaited to
    // its end before result is used.
    co_await SerializeRootRoutine(rootIn, [&result](RootSave s) { result = std::move(s); });
    // If the Root is gone by now, the joint fields keep their defaults and the record is still
    // handed over.
    if (Root* r = root.get()) SaveJointFields(*r, result);
    if (done) done(std::move(result));
}
