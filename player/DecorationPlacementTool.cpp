/*
 * Turns the aimed preview into a decoration owned by the item under it. While the tool is in hand
 * the preview listens to the rotate events and is aligned each physics step. Use instantiates the
 * decoration at that pose, links it with its item, and announces it.
 */
#include "player/DecorationPlacementTool.h"

#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/events/DecorationEventArgs.h"
#include "core/util/Guid.h"
#include "core/world/SoundsManager.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void DecorationPlacementTool::Enter(const std::string& itemData) {
    EnterTime = Time::time();
    ModUuid = itemData;
    if (PreviewControl) PreviewControl->Subscribe();
}

void DecorationPlacementTool::FixedTick() {
    if (PreviewControl) PreviewControl->AlignToSurface();
}

// Unsubscribing keeps the rotate events from turning this preview while another tool is in hand.
void DecorationPlacementTool::Exit() {
    if (PreviewControl) PreviewControl->Unsubscribe();
    if (GameObject* preview = PreviewObject.get()) preview->SetActive(false);
}

void DecorationPlacementTool::Use() {
    GameObject* preview = PreviewObject.get();
    if (Time::time() - EnterTime < kEnterDelay || !preview || !preview->activeSelf() || !PreviewControl) return;
    Transform* target = PreviewControl->Target.get();
    if (!target) return;
    Debug::Log(target->gameObject()->name());
    MultiBlock* item = target->gameObject()->GetComponent<MultiBlock>();
    const Root* root = item ? item->Root.get() : nullptr;
    // A Root without a MeshCombiner is accepted; one whose combiner is not yet synced is refused,
    // as is a busy Root.
    if (!root || root->IsBusy() || (root->MeshCombiner && root->MeshCombiner->NotSynced)) return;

    // Until the next aiming step shows the preview again, further taps are ignored.
    preview->SetActive(false);
    const Vector3 position = preview->transform()->position();
    const Quaternion rotation = preview->transform()->rotation();
    GameObject* made = Instantiate(std::string(ItemRegistrationTable::kItemsFolder) + TemplatePath, target, position, rotation);
    if (!made) return;
    Decoration* decoration = made->GetComponent<Decoration>();
    if (!decoration) return;
    decoration->GUID = Guid::NewGuid();
    // The link is made both ways: the item lists the decoration, and the decoration points back to
    // its item.
    item->Decorations.emplace_back(decoration);
    decoration->MultiBlock = item;

    DecorationEventArgs args;
    args.MultiblockGuid = item->GUID.ToString();
    args.DecorationGuid = decoration->GUID.ToString();
    args.ItemType = decoration->ItemType;
    // The decoration was instantiated under target, so this position and the local rotation below
    // share one frame.
    args.RelativePosition = target->InverseTransformPoint(made->transform()->position());
    args.RelativeRotation = made->transform()->localRotation();
    EventBus::DispatchEvent("DecorationCreated", args);
    if (decoration->PlaceSound) SoundsManager::Play(decoration->PlaceSound, made->transform()->position(), 1.0f);
    // The decoration list has changed, so a hash cached before it no longer describes the item.
    item->ClearCachedHash();
}
