/*
 * Colours what the camera ray hits and tells the rest of the program through the EventBus. Use
 * casts the ray, picks a target by a fixed order of checks and hands it to the matching Paint
 * method. Each Paint method changes the colour first, then clears the owning item's cached hash,
 * then dispatches its own event, so a listener finds both already up to date. Enter and Exit deal
 * only with the model in hand.
 */
#include "player/PaintTool.h"

#include "blocks/lights/FlashLights.h"
#include "blocks/switches/ButtonEmissionPainter.h"
#include "blocks/switches/PushButton.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/bearings/Bearing.h"
#include "core/events/ButtonEmissionPaintedEventArgs.h"
#include "core/events/DecorationPaintedEventArgs.h"
#include "core/events/PaintEventArgs.h"
#include "core/events/PaintablePaintedEventArgs.h"
#include "core/events/PaintedEventArgs.h"
#include "core/events/PainterEventArgs.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {


}  // namespace

void PaintTool::Enter(const std::string&) {
    GameObject* model = PaintModel.get();
    // The model is for show: Use reads Colour and not the model, so the tool paints without one
    // too.
    if (!model) return;
    if (auto* renderer = model->GetComponentInChildren<Renderer>(true))
        if (const std::shared_ptr<Material> current = renderer->sharedMaterial()) {
            // Its own copy: the in-hand model shares no material with the items.
            auto copy = std::make_shared<Material>(*current);
            copy->SetColor("_SecondaryColor", Colour);
            renderer->SetSharedMaterial(copy);
        }
    model->SetActive(true);
}

void PaintTool::Exit() {
    if (GameObject* model = PaintModel.get()) model->SetActive(false);
}

void PaintTool::PlaySound() const {
    ::AudioSource* audio = Audio.get();
    if (!audio || !PaintSound) return;
    audio->SetClip(PaintSound);
    audio->Play();
}

// The three branches differ in how the event names what was painted: a bearing by block index,
// side and item GUID, a decoration by its own GUID and the item's, anything else by a pointer to
// the component.
void PaintTool::PaintPaintable(Paintable& paintable, const ::Color& color) {
    paintable.Paint(color);
    if (paintable.Bearing) {
        // The bearing is looked for on the painted object first, then among its parents. Each link
        // from bearing to block to item may be null; the matching event field then keeps its
        // default and the event is still sent.
        const Bearing* bearing = paintable.GetComponent<::Bearing>();
        if (!bearing) bearing = paintable.GetComponentInParent<::Bearing>(true);
        Block* block = bearing ? bearing->ParentBlock.get() : nullptr;
        MultiBlock* item = block ? block->MultiBlock.get() : nullptr;
        if (item) item->ClearCachedHash();
        PaintedEventArgs args;
        if (block) args.BlockIndex = block->Index;
        if (bearing) args.Side = bearing->Side;
        if (item) args.MultiblockGuid = item->GUID.ToString();
        args.Color = color;
        EventBus::DispatchEvent("BearingPainted", args);
    } else if (Decoration* decoration = paintable.Decoration.get()) {
        MultiBlock* item = decoration->MultiBlock.get();
        if (item) item->ClearCachedHash();
        DecorationPaintedEventArgs args;
        if (item) args.MultiblockGuid = item->GUID.ToString();
        args.DecorationGuid = decoration->GUID.ToString();
        args.Color = color;
        EventBus::DispatchEvent("DecorationPainted", args);
    } else {
        if (MultiBlock* item = paintable.MultiBlock.get()) item->ClearCachedHash();
        PaintablePaintedEventArgs args;
        args.Paintable = &paintable;
        EventBus::DispatchEvent("PaintablePainted", args);
    }
}

void PaintTool::PaintStandard(StandardPainter& painter, const ::Color& color) {
    painter.Paint(color);
    if (MultiBlock* item = painter.MultiBlock.get()) item->ClearCachedHash();
    PainterEventArgs args;
    args.Painter = &painter;
    EventBus::DispatchEvent("StandardPainted", args);
}

void PaintTool::PaintButtonEmission(ButtonEmissionPainter& painter, const ::Color& color) {
    painter.Paint(color);
    // The item is found through the parents; without one there is no hash to clear and the event
    // keeps its default GUID.
    MultiBlock* item = painter.GetComponentInParent<MultiBlock>(true);
    if (item) item->ClearCachedHash();
    ButtonEmissionPaintedEventArgs args;
    if (item) args.MultiblockGuid = item->GUID.ToString();
    args.Color = color;
    EventBus::DispatchEvent("ButtonEmissionPainted", args);
}

void PaintTool::PaintFlashLights(FlashLights& lights, const ::Color& color) {
    lights.SetColor(color);
    MultiBlock* item = lights.GetComponentInParent<MultiBlock>(true);
    if (item) item->ClearCachedHash();
    PaintEventArgs args;
    if (item) args.MultiblockGuid = item->GUID.ToString();
    args.Color = color;
    EventBus::DispatchEvent("FlashLightsPainted", args);
}

void PaintTool::Use() {
    const Transform* camera = CameraTransform.get();
    RaycastHit hit;
    // A miss within kRayLength ends the tap here, with no sound and no event.
    if (!camera || !Physics::Raycast(camera->position(), camera->forward(), hit, kRayLength, LayerMask)) return;
    Collider* collider = hit.collider();
    GameObject* go = collider ? collider->gameObject() : nullptr;
    if (!go) return;
    // These first checks look only at the object that was hit, so a part with its own painter
    // takes the colour before the item as a whole is considered.
    if (auto* paintable = go->GetComponent<Paintable>()) {
        PaintPaintable(*paintable, Colour);
    } else if (auto* standard = go->GetComponent<StandardPainter>()) {
        PaintStandard(*standard, Colour);
    } else if (auto* glow = go->GetComponent<ButtonEmissionPainter>()) {
        PaintButtonEmission(*glow, Colour);
    } else if (MultiBlock* item = MultiBlockProxy::ItemOf(go)) {
        // The hit part has no painter of its own, so the item decides: flash lights on it or below
        // it come first, then a StandardPainter, then a Paintable on its own object. An item with
        // none of these stays as it is, without a sound.
        GameObject* itemObject = item->gameObject();
        if (auto* lights = itemObject->GetComponentInChildren<FlashLights>(true)) {
            PaintFlashLights(*lights, Colour);
            // This branch returns early, so it plays the sound itself and also tells the root's
            // mesh combiner, if there is one, that the item was painted.
            PlaySound();
            if (Root* root = item->Root.get(); root && root->MeshCombiner) root->MeshCombiner->MarkPainted(*item, true);
            return;
        }
        if (auto* s = itemObject->GetComponent<StandardPainter>()) PaintStandard(*s, Colour);
        else if (auto* p = itemObject->GetComponent<Paintable>()) PaintPaintable(*p, Colour);
        else return;
    } else {
        return;
    }
    PlaySound();
}
