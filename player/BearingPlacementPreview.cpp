/*
 * Each aiming step casts a ray from the camera and turns the hit into a pose for the bearing
 * preview. The hit must resolve to an item, then to a block of its Root, then to one of that
 * block's axis directions. A pose that passes the room test is shown, stored as Target and sent as
 * "PreviewPosition"; the refusals that hide the preview send "PreviewDisable".
 */
#include "player/BearingPlacementPreview.h"

#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/PreviewPositionArgs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {


// Compares with both signs of the three axes, so six directions pass. For unit vectors a
// difference of 0.01 is about 0.6 degrees, so slanted faces fail.
bool OnAnAxis(const Vector3& n, const Transform& block) {
    for (const Vector3& axis : {block.up(), block.right(), block.forward()})
        if ((n - axis).magnitude() < 0.01f || (n + axis).magnitude() < 0.01f) return true;
    return false;
}

}  // namespace

void BearingPlacementPreview::Disable() {
    if (GameObject* preview = PreviewObject.get()) preview->SetActive(false);
    EventBus::DispatchEvent("PreviewDisable");
}

void BearingPlacementPreview::UpdateTarget() {
    const Transform* camera = CameraTransform.get();
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->position(), camera->forward(), hit, kRayLength, LayerMask)) {
        Disable();
        return;
    }
    ApplyHit(hit);
}

void BearingPlacementPreview::ApplyHit(const RaycastHit& hit) {
    MultiBlock* item = MultiBlockProxy::ItemOf(hit.gameObject());
    GameObject* preview = PreviewObject.get();
    if (!item || !preview) {
        Disable();
        return;
    }
    // A suspension's faces keep whatever the preview showed.
    if (item->ItemType == ItemType::Suspension || item->ItemType == ItemType::SuspensionSecondBase) return;
    const Root* root = item->Root.get();
    Block* block = root ? root->GetBlockFromMultiBlock(hit.point, hit.normal) : nullptr;
    if (!block || !OnAnAxis(hit.normal, *block->transform())) {
        Disable();
        return;
    }
    // A block at (2, 3, 4) hit on its upper face gives (2, 3.25, 4). The preview is moved there
    // first because the room test below takes the preview itself.
    const Vector3 position = block->transform()->position() + hit.normal * 0.25f;
    preview->transform()->SetPositionAndRotation(position, Quaternion::LookRotation(hit.normal, root->transform()->up()));
    if (!block->IsTherePlaceForNewBearingAndNoBlock(*preview)) {
        Disable();
        return;
    }
    preview->SetActive(true);
    Target = block->transform();
    PreviewPositionArgs args;
    args.Position = position;
    args.Rotation = preview->transform()->rotation();
    args.Target = block->transform();
    EventBus::DispatchEvent("PreviewPosition", args);
}
