/*
 * Builds the tool objects for four hand-tool slots out of what the DependencyInjector holds.
 * Install gives the injector one function per slot; when called, each makes a new tool, fills in
 * the camera, layer mask, models and sounds that its kind needs, and returns it as an IBuildTool.
 * The bearing and decoration tools also own an aim control that works on the same preview object
 * as the tool. The decoration and paint functions return null when they lack their row or colour,
 * so a caller has to expect that.
 */
#include "app/HandToolFactories.h"

#include <memory>
#include <optional>

#include "app/DependencyInjector.h"
#include "app/services/GameConstants.h"
#include "core/build/BuildController.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/BearingHandTool.h"
#include "player/DecorationPlacementTool.h"
#include "player/PaintTool.h"
#include "player/PotatoGunHandTool.h"

namespace {

using Slot = DependencyInjector::ToolSlot;

std::shared_ptr<IBuildTool> MakeBearingTool(DependencyInjector& scene, ItemType, const ItemRegistrationRow*) {
    auto tool = std::make_shared<BearingHandTool>();
    GameObject* preview = scene.Preview("BearingPreview");
    tool->PreviewObject = preview;
    tool->TemplatePath = scene.BearingTemplatePath;
    auto aim = std::make_unique<BearingPlacementPreview>();
    aim->CameraTransform = scene.Camera;
    // Tool and aim control must be given the same preview, or the object being posed would not be
    // the one the tool knows.
    aim->PreviewObject = preview;
    aim->LayerMask = scene.PreviewLayerMask;
    tool->PreviewControl = std::move(aim);
    if (const BuildController* controller = scene.BuildController.get()) tool->Audio = controller->AudioSource;
    return tool;
}

std::shared_ptr<IBuildTool> MakeDecorationTool(DependencyInjector& scene, ItemType, const ItemRegistrationRow* row) {
    // The row names both the preview and the template, so without one there is nothing to build
    // from.
    if (!row) return nullptr;
    auto tool = std::make_shared<DecorationPlacementTool>();
    GameObject* preview = scene.Preview(row->PreviewField);
    tool->PreviewObject = preview;
    tool->TemplatePath = std::string(row->TemplateName);
    auto gizmo = std::make_unique<BlockRotationGizmo>();
    gizmo->CameraTransform = scene.Camera;
    gizmo->PreviewObject = preview;
    gizmo->LayerMask = scene.PreviewLayerMask;
    tool->PreviewControl = std::move(gizmo);
    if (const BuildController* controller = scene.BuildController.get()) tool->Audio = controller->AudioSource;
    return tool;
}

std::shared_ptr<IBuildTool> MakePaintTool(DependencyInjector& scene, ItemType type, const ItemRegistrationRow*) {
    // The item type alone decides the colour; a type without a paint colour yields no tool.
    const std::optional<Color> colour = GameConstants::PaintColor(type);
    if (!colour) return nullptr;
    auto tool = std::make_shared<PaintTool>();
    tool->Colour = *colour;
    tool->PaintModel = scene.PaintModel;
    tool->CameraTransform = scene.Camera;
    tool->LayerMask = scene.PreviewLayerMask;
    tool->PaintSound = scene.PaintSound;
    if (const BuildController* controller = scene.BuildController.get()) tool->Audio = controller->AudioSource;
    return tool;
}

std::shared_ptr<IBuildTool> MakePotatoGunTool(DependencyInjector& scene, ItemType, const ItemRegistrationRow*) {
    auto tool = std::make_shared<PotatoGunHandTool>();
    GameObject* gun = scene.PotatoGunHand.get();
    tool->GunModel = gun;
    // Without a gun model the tool is still made, and its muzzle, effect and animator keep their
    // defaults.
    if (gun) {
        if (Transform* muzzle = gun->transform()->Find("Muzzle")) tool->Muzzle = muzzle;
        // The effect is kept as an object rather than a transform, since it plays by being shown.
        if (Transform* effect = gun->transform()->Find("MuzzleEffect")) tool->MuzzleEffect = effect->gameObject();
        tool->Animator = gun->GetComponent<Animator>();
    }
    tool->ShootSound = scene.PotatoShootSound;
    if (const BuildController* controller = scene.BuildController.get()) tool->Audio = controller->AudioSource;
    return tool;
}

}  // namespace

void HandToolFactories::Install() {
    DependencyInjector::SetToolFactory(Slot::Bearing, MakeBearingTool);
    DependencyInjector::SetToolFactory(Slot::Decoration, MakeDecorationTool);
    DependencyInjector::SetToolFactory(Slot::Paint, MakePaintTool);
    DependencyInjector::SetToolFactory(Slot::PotatoGun, MakePotatoGunTool);
}
