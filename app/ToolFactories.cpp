/*
 * Builds the drag, hammer and gravity tools from the references that the DependencyInjector holds.
 * Install gives the injector one function per slot, and each returns a tool filled with the
 * scene's objects, masks and sounds. The drag and hammer functions make a new tool per call, while
 * the gravity function reuses a living one and refreshes its fields.
 */
#include "app/ToolFactories.h"

#include <memory>

#include "app/DependencyInjector.h"
#include "core/build/BuildController.h"
#include "core/preview/PlacementPreview.h"
#include "core/tools/DragPlaceTool.h"
#include "core/tools/GravityTool.h"
#include "core/tools/HammerTool.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "player/HammerToolEventListener.h"
#include "player/RotationGizmo.h"

namespace {

using Slot = DependencyInjector::ToolSlot;

std::shared_ptr<IBuildTool> MakeDragTool(DependencyInjector& scene, ItemType, const ItemRegistrationRow* row) {
    auto tool = std::make_shared<DragPlaceTool>();
    // Without a row the general "NoDragPreview" ghost is used and TemplateName stays empty. The
    // same ghost goes to the PlacementPreview below, so tool and aim act on one object.
    GameObject* ghost = scene.Preview(row ? row->PreviewField : "NoDragPreview");
    tool->NoDragPreview = ghost;
    tool->DragPreview = scene.Preview("DragPreview");
    tool->DragArrow = scene.Preview("DragArrow");
    tool->TemplateName = row ? std::string(row->TemplateName) : std::string();
    tool->PlacementPreview = std::make_unique<PlacementPreview>(scene.Camera.get(), ghost, scene.PreviewLayerMask);
    auto gizmo = std::make_unique<RotationGizmo>();
    // The tool owns the gizmo, so the gizmo is handed a plain pointer back; a shared one would be
    // a cycle that keeps both alive.
    gizmo->Owner = tool.get();
    gizmo->CameraTransform = scene.Camera;
    tool->DragGizmo = std::move(gizmo);
    return tool;
}

std::shared_ptr<IBuildTool> MakeHammer(DependencyInjector& scene, ItemType, const ItemRegistrationRow*) {
    auto tool = std::make_shared<HammerTool>();
    GameObject* hammer = scene.HammerTool.get();
    tool->HammerObject = hammer;
    tool->ViewTransform = scene.Camera;
    tool->HitLayerMask = scene.PreviewLayerMask;
    // With no hammer object the tool is still returned, without an animator or a hit callback.
    if (hammer) {
        tool->HammerAnimator = hammer->GetComponent<Animator>();
        if (auto* listener = hammer->GetComponent<HammerToolEventListener>()) {
            // The callback is stored on the hammer object and can outlive the tool. A weak pointer
            // keeps it from prolonging the tool's life, and a hit that comes after the tool is
            // gone does nothing.
            std::weak_ptr<HammerTool> weak = tool;
            listener->OnHit.clear();  // a new SetupTools replaces the old hammer's hit
            listener->OnHit.push_back([weak] {
                if (auto t = weak.lock()) t->Strike();
            });
        }
    }
    if (const BuildController* controller = scene.BuildController.get()) tool->ToolAudio = controller->AudioSource;
    tool->HammerHitSound = scene.HammerHitSound;
    return tool;
}

// One gravity tool for the scene: a second SetupTools refreshes it instead of making another.
std::shared_ptr<IBuildTool> MakeGravityTool(DependencyInjector& scene, ItemType, const ItemRegistrationRow*) {
    // Weak, so this static does not keep the tool alive: once its last owner lets go, lock() gives
    // null and a new one is made.
    static std::weak_ptr<GravityTool> current;
    std::shared_ptr<GravityTool> tool = current.lock();
    // A living tool is reused only while it is still the one GravityTool::Instance() reports.
    if (!tool || GravityTool::Instance() != tool.get()) tool = std::make_shared<GravityTool>();
    current = tool;
    // From here on new and reused tools are treated alike, so a reused one drops its references to
    // the previous scene objects.
    tool->ToolObject = scene.GravityTool;
    tool->GuiPanel = scene.GravityToolGUI;
    tool->GravityToolOpenButton = scene.GravityToolOpenButton;
    tool->ViewTransform = scene.Camera;
    tool->GravityToolLayerMask = scene.GravityToolLayerMask;
    tool->CenterOfMassOfStoppedObjects = scene.CenterOfMassOfStoppedObjects;
    if (const BuildController* controller = scene.BuildController.get()) tool->ToolAudio = controller->AudioSource;
    tool->GravityOnSound = scene.GravityOnSound;
    tool->GravityOffSound = scene.GravityOffSound;
    return tool;
}

}  // namespace

void ToolFactories::Install() {
    DependencyInjector::SetToolFactory(Slot::Drag, MakeDragTool);
    DependencyInjector::SetToolFactory(Slot::Hammer, MakeHammer);
    DependencyInjector::SetToolFactory(Slot::Gravity, MakeGravityTool);
}
