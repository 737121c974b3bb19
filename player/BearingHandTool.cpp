/*
 * Turns the bearing preview into a real bearing on the targeted block and announces it on the bus.
 * FixedTick keeps the preview's target current and Exit hides the preview. Use first attaches the
 * new object to its block, then gives its connection an id and registers it, and only then sends
 * BearingCreated, which carries that id.
 */
#include "player/BearingHandTool.h"

#include "app/services/AnalyticsService.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/events/BearingNetworkArgs.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/util/Guid.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

void BearingHandTool::FixedTick() {
    if (PreviewControl) PreviewControl->UpdateTarget();
}

void BearingHandTool::Exit() {
    if (GameObject* preview = PreviewObject.get()) preview->SetActive(false);
}

void BearingHandTool::Use() {
    GameObject* preview = PreviewObject.get();
    // Use hides the preview itself, so a second call does nothing until the preview is shown
    // again.
    if (!preview || !preview->activeSelf() || !PreviewControl) return;
    Transform* target = PreviewControl->Target.get();
    Block* block = target ? target->gameObject()->GetComponent<Block>() : nullptr;
    const Root* root = block ? block->Root.get() : nullptr;
    // All refusals come before the first change: with no root, a busy one or a mesh combiner
    // marked NotSynced, the preview stays visible and nothing is created.
    if (!root || root->IsBusy() || (root->MeshCombiner && root->MeshCombiner->NotSynced)) return;

    preview->SetActive(false);
    GameObject* bearingObject =
        Instantiate(TemplatePath, target, preview->transform()->position(), preview->transform()->rotation());
    if (!bearingObject) return;
    block->SetBearing(bearingObject);

    Connection* point = bearingObject->GetComponentInChildren<Connection>(true);
    if (point) {
        // Assigned before the registration, so both events name the connection by the same id.
        point->GUID = Guid::NewGuid();
        ConnectionEventArgs registered;
        registered.Connection = point;
        EventBus::DispatchEvent("RegisterConnection", registered);
    }
    const Bearing* bearing = bearingObject->GetComponentInChildren<Bearing>(true);
    BearingNetworkArgs args;
    if (const MultiBlock* item = block->MultiBlock.get()) args.MultiblockGuid = item->GUID.ToString();
    // The bearing's own side takes precedence; the block works it out from the position only when
    // there is no Bearing component.
    args.Side = bearing ? bearing->Side : block->GetSideByPosition(bearingObject->transform()->position());
    args.BlockIndex = block->Index;
    // Position and rotation are local to the target, so they do not depend on where the
    // construction stands in the world.
    args.Position = bearingObject->transform()->localPosition();
    args.Rotation = bearingObject->transform()->localRotation();
    if (point) args.ConnectionGuid = point->GUID.ToString();
    EventBus::DispatchEvent("BearingCreated", args);

    if (::AudioSource* audio = Audio.get(); audio && PlaceSound) {
        audio->SetClip(PlaceSound);
        audio->Play();
    }
    AnalyticsService::LogEvent("Place bearing");
}
