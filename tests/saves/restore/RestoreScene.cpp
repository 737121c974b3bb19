/*
 * Builds small game objects in code and reads back what a restore did to them. MakeItem and
 * MakeBearing assemble object trees, PlaceItem takes an item from MakeItem into a Root's grid, and
 * Hooks wraps both makers in callbacks for the restore code. The other callbacks report through
 * pointers the caller supplies, so a test can inspect the player, the quick access slots and the
 * panel flag afterwards.
 */
#include "RestoreScene.h"

#include <memory>

#include "blocks/logic/Logic.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/paint/Paintable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace restore_test {
namespace {

// Each call creates its own Material, so a colour later set on one part's shared material does not
// show up on another part.
MeshRenderer* AddPaintedPart(GameObject& owner, const char* name) {
    GameObject* part = GameObject::Create(name, owner.transform());
    auto* renderer = part->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("Paintable");
    material->SetColor("_SecondaryColor", Color(0.956863f, 0.956863f, 0.956863f, 1));
    renderer->SetSharedMaterial(material);
    return renderer;
}

// The signal components go on the marker child, not on the item, so MakeItem has to fetch them
// through the returned point. MainObject leads back from the marker to the item.
Connection* AddPoint(GameObject& item, ItemType type, bool sends, bool receives) {
    GameObject* marker = GameObject::Create("Connection", item.transform());
    auto* point = marker->AddComponent<Connection>();
    point->Type = type;
    point->MainObject = &item;
    point->IsSignalSender = sends;
    point->IsSignalReceiver = receives;
    if (sends) marker->AddComponent<SignalSender>();
    if (receives) marker->AddComponent<MultiSignalReceiver>();
    return point;
}

}  // namespace

GameObject* MakeItem(ItemType type, Transform* parent) {
    GameObject* object = GameObject::Create(std::string(ItemTypeName(type)), parent);
    object->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* item = object->AddComponent<MultiBlock>();
    item->ItemType = type;
    // Under an active parent the MultiBlock has already woken when this list is filled, which is
    // why PlaceItem toggles it afterwards.
    item->Blocks.emplace_back(object->AddComponent<Block>());
    switch (type) {
        case ItemType::Cube:
            item->PaintableRenderers.emplace_back(AddPaintedPart(*object, "Body"));
            break;
        case ItemType::Switch: {
            MeshRenderer* body = AddPaintedPart(*object, "Body");
            // The same renderer is registered twice: here for painting, and below with the
            // Switcher.
            item->PaintableRenderers.emplace_back(body);
            Connection* point = AddPoint(*object, type, true, false);
            item->Connection = point;
            auto* device = object->AddComponent<Switcher>();
            device->Renderers.emplace_back(body);
            device->SignalSender = point->GetComponent<SignalSender>();
            break;
        }
        // One marker both sends and receives, so the gate's output and input come from the same
        // point. No painted part is added, so PaintableRenderers stays empty.
        case ItemType::LogicAnd: {
            Connection* point = AddPoint(*object, type, true, true);
            item->Connection = point;
            auto* gate = object->AddComponent<Logic>();
            gate->Type = LogicType::And;
            gate->SignalSender = point->GetComponent<SignalSender>();
            gate->SignalReceiverInput = point->GetComponent<MultiSignalReceiver>();
            break;
        }
        // Other types, WoodBlock among them, keep just the collider, the MultiBlock and one Block.
        default: break;
    }
    return object;
}

GameObject* MakeBearing(Transform* parent) {
    GameObject* object = GameObject::Create("BearingPrefab", parent);
    GameObject* body = GameObject::Create("BearingBody", object->transform());
    auto* bearing = body->AddComponent<Bearing>();
    // The Bearing sits on a child while the outer object is returned, so callers must search the
    // children to find it.
    bearing->RootObject = object;
    auto* renderer = AddPaintedPart(*body, "Mesh");
    bearing->MeshRenderer = renderer;
    auto* paintable = body->AddComponent<Paintable>();
    paintable->Bearing = true;
    paintable->Renderers.emplace_back(renderer);
    GameObject* marker = GameObject::Create("BearingConnection", object->transform());
    marker->AddComponent<Connection>()->Type = ItemType::Bearing;
    return object;
}

MultiBlock* PlaceItem(Root& root, ItemType type, Point cell) {
    GameObject* object = MakeItem(type, root.transform());
    // The cell is passed on only through this position, since Put receives no cell; set it before
    // that call.
    object->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
    auto* item = object->GetComponent<MultiBlock>();
    item->SetEnabled(false);  // binds the cells added after it woke, as a template's enable would
    item->SetEnabled(true);
    item->SetRoot(&root);
    root.Put(*item, false);
    return item;
}

// The callbacks keep copies of these raw pointers, so the targets must outlive the returned hooks
// and be non-null when a callback runs.
LevelRestoreHooks Hooks(Transform* player, std::vector<int32_t>* quickAccess, bool* panelHidden) {
    LevelRestoreHooks hooks;
    hooks.InstantiateItem = [](ItemType type, Transform* parent) -> GameObject* {
        switch (type) {
            case ItemType::WoodBlock: case ItemType::Cube: case ItemType::Switch: case ItemType::LogicAnd:
                return MakeItem(type, parent);
            // MakeItem would still build a bare item for these types; returning null here lets a
            // restore meet a type that has no template.
            default: return nullptr;
        }
    };
    hooks.InstantiateBearing = [](Transform* parent) { return MakeBearing(parent); };
    hooks.PlacePlayer = [player](const Vector3& p, const Quaternion& q) {
        player->SetPosition(p);
        player->SetRotation(q);
    };
    hooks.SetQuickAccess = [quickAccess](const std::vector<int32_t>& slots) { *quickAccess = slots; };
    hooks.InventoryCount = 40;
    hooks.HideLoadingPanel = [panelHidden] { *panelHidden = true; };
    return hooks;
}

Color SecondaryColorOf(const MultiBlock& item, size_t renderer) {
    // An index past the painted parts throws std::out_of_range, as index 0 does for a LogicAnd
    // item from MakeItem.
    const Renderer* r = item.PaintableRenderers.at(renderer).get();
    return r->sharedMaterial()->GetColor("_SecondaryColor");
}

}  // namespace restore_test
