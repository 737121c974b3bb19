#include "app/BuildScene.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/BuildSceneCanvas.h"
#include "app/TutorialSceneContent.h"
#include "app/BuildSceneDemo.h"
#include "app/ConnectToolView.h"
#include "app/DependencyInjector.h"
#include "app/GravityToolPanel.h"
#include "app/HandModels.h"
#include "app/maps/MapsViews.h"
#include "app/HandToolFactories.h"
#include "app/PreviewGhosts.h"
#include "app/SetSceneActive.h"
#include "app/menus/LoadStartBlueprint.h"
#include "app/ToolFactories.h"
#include "app/shell/ShellServices.h"
#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/connections/LineRendererInit.h"
#include "blocks/effects/EffectsPool.h"
#include "blocks/guns/PotatoPool.h"
#include "blocks/logic/Ticker.h"
#include "core/EventBus.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/events/BuildControllerEventArgs.h"
#include "core/preview/Preview.h"
#include "core/templates/ItemTemplates.h"
#include "core/world/SoundsManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "mods/ModBlocksManager.h"
#include "mods/RecalculateMassService.h"
#include "player/HammerToolEventListener.h"
#include "online/replication/GravityToolsManager.h"
#include "online/replication/OnlinePlayCarControllersManager.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "engine/net/RealtimeClient.h"
#include "saves/BlueprintScreenshotRecorder.h"
#include "mods/RootsManager.h"
#include "player/PlayerDevices.h"
#include "player/PlayerRig.h"
#include "player/cameras/SmoothFollow.h"
#include "player/cameras/ViewEye.h"
#include "player/character/FirstPersonController.h"
#include "player/clouds/CloudsManager.h"
#include "player/driving/CarController.h"
#include "player/input/SmartInputManager.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldDescription.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "saves/worlds/WorldScenes.h"
#include "tutorial/TutorialManager.h"

namespace {

using T = ItemType;

// A small machine in front of the spawn point: seat, engine and wheels, a switch and a button, a
// gate and a pixel, shapes, a speech block with a lamp on it, a barrel, a duck, a suspension, a TV
// with its camera and a shield. The demo wires the gadgets once they stand (BuildSceneDemo).
constexpr std::array<BuildScene::DemoItem, 19> kDemo{{
    {T::DriverSeat, {-12, 0, 48}},
    {T::Engine, {-11, 0, 48}},
    {T::Wheel, {-14, 0, 47}},
    {T::Wheel, {-9, 0, 47}},
    {T::Switch, {-12, 0, 50}},
    {T::PushButton, {-11, 0, 50}},
    {T::LogicAnd, {-10, 0, 50}},
    {T::Pixel, {-9, 0, 50}},
    {T::Edge, {-14, 0, 52}},
    {T::Corner, {-13, 0, 52}},
    {T::Inner, {-12, 0, 52}},
    {T::SpeechBlock, {-10, 0, 52}},
    {T::FlashLights, {-10, 0, 52}, true},
    {T::Barrel, {-8, 0, 53}},
    {T::Duck, {-6, 0, 53}},
    {T::Suspension, {-7, 0, 48}},
    {T::TV, {-14, 0, 55}},
    {T::Camera, {-11, 0, 55}},
    {T::Shield, {-7, 0, 51}},
}};

// A drawn signal link: a thin line whose copies each take their own colour.
void RegisterLineTemplate() {
    Resources::Register(std::string(BuildScene::kLineTemplatePath), [] {
        GameObject* go = GameObject::Create("ConnectionLine");
        auto* line = go->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = 0.02f;
        line->SetSharedMaterial(std::make_shared<Material>());
        go->AddComponent<LineRendererInit>()->DefaultMaterial = line->sharedMaterial();
        return go;
    });
}

// A light barrel standing free near the spawn point, for the player to push about.
void AddLooseBarrel(const Vector3& at) {
    GameObject* barrel = GameObject::Create("LooseBarrel");
    barrel->transform()->SetPosition(at);
    barrel->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cylinder(0.35f, 1.0f));
    auto paint = std::make_shared<Material>();
    paint->SetColor(Color(0.7f, 0.2f, 0.1f, 1));
    barrel->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    barrel->AddComponent<BoxCollider>()->SetSize({0.7f, 1.0f, 0.7f});
    barrel->AddComponent<Rigidbody>()->SetMass(1.0f);
}

// White puffs drifting across the sky above the spawn point.
void AddClouds(const Vector3& spawn) {
    GameObject* sky = GameObject::Create("CloudsManager");
    auto* clouds = sky->AddComponent<CloudsManager>();
    GameObject* from = GameObject::Create("CloudSpawn1", sky->transform());
    GameObject* to = GameObject::Create("CloudSpawn2", sky->transform());
    from->transform()->SetPosition(spawn + Vector3(-300, 80, -200));
    to->transform()->SetPosition(spawn + Vector3(-300, 90, 250));
    clouds->SpawnPoint1 = from->transform();
    clouds->SpawnPoint2 = to->transform();
    clouds->Velocity = {6, 0, 0};
    clouds->DistanceToDelete = 700;
    const auto puffMesh = Primitives::Cube({12, 5, 12});
    auto white = std::make_shared<Material>();
    white->SetColor(Color(1, 1, 1, 0.9f));
    for (int i = 0; i < 40; ++i) {
        GameObject* puff = GameObject::Create("Cloud" + std::to_string(i), sky->transform());
        puff->AddComponent<MeshFilter>()->SetSharedMesh(puffMesh);
        puff->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
        puff->SetActive(false);
        clouds->InactiveClouds.emplace_back(puff);
    }
}

// Sends "OnLocalPlayerCreated" once the scene has started (the composition listens from its start):
// the local player's view, controller and hand objects.
class LocalPlayerAnnouncer final : public Behaviour {
public:
    Ref<Transform> Camera;
    Ref<::BuildController> Controller;
    Ref<GameObject> Hammer, Connect, Paint, Gravity;

    void Start() override { StartCoroutine(Announce()); }

private:
    Routine Announce() {
        co_await WaitForNextFrame{};
        if (!Camera || !Controller) co_return;
        BuildControllerEventArgs args;
        args.CameraTransform = Camera.get();
        args.BuildController = Controller.get();
        args.HammerTool = Hammer.get();
        args.ConnectTool = Connect.get();
        args.PaintTool = Paint.get();
        args.GravityTool = Gravity.get();
        EventBus::DispatchEvent("OnLocalPlayerCreated", args);
    }
};

// A room's world holds the room's machines only.
bool InOnlineRoom() {
    const OnlinePlayManager* session = OnlinePlayManager::Instance();
    return session && session->Client() && session->Client()->InRoom();
}

// What every world scene gets from the composition: it becomes the scene new objects go to, and
// the big world has clouds drifting over its spawn point.
void AddWorldParts() {
    WorldScenes::AddWorldContent("SetSceneActive", [](std::string_view) {
        GameObject::Create("SetSceneActive")->AddComponent<SetSceneActive>();
    });
    WorldScenes::AddWorldContent("Clouds", [](std::string_view scene) {
        if (scene != "BigWorld") return;
        if (const WorldDescription* big = WorldDescription::BuiltIn(scene)) AddClouds(big->SpawnPosition);
    });
}

struct CoreParts {
    BuildController* Controller = nullptr;
    Transform* Eye = nullptr;
};

// Everything of the build mode but the world; `buildWorld` builds the current world in between,
// where the one-call scene has it.
CoreParts BuildCoreParts(const std::function<void()>& buildWorld);

}  // namespace

std::span<const BuildScene::DemoItem> BuildScene::DemoList() { return kDemo; }

void BuildScene::Register() {
    BlockDevices::RegisterAll();  // device hooks first: templates are built with their devices
    PlayerDevices::RegisterAll();
    ItemTemplates::RegisterAll();
    PlayerRig::RegisterTemplates();
    AddWorldParts();
    SceneManager::RegisterScene(std::string(kName), [] { Build(); });
}

void BuildScene::RegisterWorlds() {
    AddWorldParts();
    WorldScenes::AddCoreContent(std::string(kName), [] { BuildCore(); });
    WorldScenes::RegisterAll();
}

void BuildScene::Build() {
    AddWorldParts();
    const CoreParts core = BuildCoreParts([] {
        if (!WorldScenes::BuildWorld(WorldSceneLoader::CurrentWorld())) WorldScenes::BuildWorld(WorldId::BigWorld);
    });
    // The demo machine greets a new game; a loaded level brings its own, the tutorial builds its own.
    if (SaveManager::Instance().LoadAfterScene || InOnlineRoom() || TutorialManager::ActivateTutorial) return;
    BuildSceneDemo* demo = GameObject::Create("BuildSceneDemo")->AddComponent<BuildSceneDemo>();
    demo->BuildController = core.Controller;
    demo->Eye = core.Eye;
}

void BuildScene::BuildCore() {
    BuildCoreParts([] {});
    // The starter car decides for itself when it starts (not in a room, not for a restored save).
    GameObject::Create("LoadStartBlueprint")->AddComponent<LoadStartBlueprint>();
}

namespace {

CoreParts BuildCoreParts(const std::function<void()>& buildWorld) {
    BlockDevices::RegisterAll();
    PlayerDevices::RegisterAll();
    ItemTemplates::RegisterAll();  // templates are dropped by a reset; registering again is harmless
    PlayerRig::RegisterTemplates();
    RegisterLineTemplate();
    EventBus::Instance();
    GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
    GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();
    // Signal links register with the connection registry; gates and timers advance on the ticker.
    GameObject::Create("ConnectionsManager")->AddComponent<ConnectionsManager>();
    GameObject::Create("Ticker")->AddComponent<Ticker>();
    // In an online game the registries of online Roots, groups and players come first, so the
    // level's Roots are numbered and grouped as they are restored.
    if (OnlinePlayManager::Instance()) {
        GameObject* online = GameObject::Create("OnlinePlay");
        online->AddComponent<OnlinePlayRootsManager>();
        online->AddComponent<GroupsManager>();
        online->AddComponent<OnlinePlayPlayersManager>();
        online->AddComponent<OnlinePlayCarControllersManager>();
        online->AddComponent<GravityToolsManager>();
    }
    // The scene's pools of explosions and potatoes.
    GameObject::Create("EffectsPool")->AddComponent<EffectsPool>();
    GameObject::Create("PotatoPool")->AddComponent<PotatoPool>()->PotatoTemplate = Resources::Load(PotatoPool::kTemplatePath);
    // The registry files every Root that announces itself; the mass service evens out joined masses.
    GameObject::Create("RootsManager")->AddComponent<RootsManager>();
    GameObject::Create("RecalculateMassService")->AddComponent<RecalculateMassService>();
    // The mods' registry comes before the composition, which loads mods into it.
    ModBlocksManager* mods = GameObject::Create("ModBlocksManager")->AddComponent<ModBlocksManager>();
    mods->StandardMaterial = std::make_shared<Material>();
    mods->PreviewMaterial = std::make_shared<Material>();
    mods->PreviewMaterial->SetRenderQueue(Material::kTransparentQueue);
    mods->ToolAlwaysVisibleMaterial = std::make_shared<Material>();

    buildWorld();
    ShellServices::AddWorldMusic();
    ShellServices::AddLogHandlers();

    // The player stands where the world's scene puts its spawn point.
    const std::optional<WorldDescription> world = WorldScenes::DescriptionOf(WorldSceneLoader::CurrentWorld());
    const Vector3 spawn = world ? world->SpawnPosition : Vector3(0, 1, 0);
    // The player's first-person camera is the scene's main camera; the controller waits for the
    // composition to place the body.
    const PlayerRig player = PlayerRig::Build(spawn, false);
    MapsViews::AddToBuildScene(player.View ? player.View->gameObject() : nullptr, std::string(WorldIdName(WorldSceneLoader::CurrentWorld())));
    AddLooseBarrel(spawn + Vector3(3.0f, 0.5f, 1.5f));  // clear of the demo machine

    // The tools aim from the player's view in every level: the eye follows the view camera.
    GameObject* eye = GameObject::Create("BuildEye");
    eye->AddComponent<ViewEye>();

    // Ghosts of the kinds the demo places (a preview object per preview field of the table).
    GameObject* previews = GameObject::Create("Previews");
    const auto ghostMesh = Primitives::Cube({0.5f, 0.5f, 0.5f});
    auto ghostMaterial = std::make_shared<Material>();
    ghostMaterial->SetRenderQueue(Material::kTransparentQueue);
    HandToolFactories::Install();
    DependencyInjector* injectorHolder = nullptr;
    GameObject* composition = GameObject::Create("DependencyInjector");
    composition->SetActive(false);  // fields are set before it wakes, as the scene would have them
    GameObject* controllerObject = GameObject::Create("BuildController");
    BuildController* controller = controllerObject->AddComponent<BuildController>();
    controller->PointOfViewTransform = eye->transform();
    injectorHolder = composition->AddComponent<DependencyInjector>();
    injectorHolder->BuildController = controller;
    injectorHolder->Camera = eye->transform();
    injectorHolder->PlayerTransform = player.Root->transform();
    injectorHolder->PlayerController = player.Controller;
    injectorHolder->InputManager = player.Input;
    injectorHolder->LineTemplate = Resources::Load(std::string(BuildScene::kLineTemplatePath));
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows()) {
        if (row.PreviewField.empty() || injectorHolder->Previews.contains(row.PreviewField)) continue;
        // The first kind of a shared ghost gives its shape; the Preview tints it red while it overlaps.
        GameObject* ghost = PreviewGhosts::Build(previews->transform(), row.PreviewField,
                                                 ItemRegistrationTable::TemplatePath(row.Type), *ghostMaterial);
        injectorHolder->Previews.emplace(std::string(row.PreviewField), ghost);
    }
    // The bearing is no row of the table (its tool is made apart), so its ghost is made here.
    if (!injectorHolder->Previews.contains("BearingPreview"))
        injectorHolder->Previews.emplace("BearingPreview", PreviewGhosts::Build(previews->transform(), "BearingPreview",
                                                                                ItemTemplates::kBearingPath, *ghostMaterial));
    BuildSceneCanvas::Build(*injectorHolder);
    // The drag box (a cell-sized box that the drag scales over the rectangle) and the arrow.
    for (const char* field : {"DragPreview", "DragArrow"}) {
        GameObject* part = GameObject::Create(field, previews->transform());
        GameObject* model = GameObject::Create("Model", part->transform());
        model->AddComponent<MeshFilter>()->SetSharedMesh(ghostMesh);
        model->transform()->SetLocalScale(std::string_view(field) == "DragArrow" ? Vector3(0.3f, 0.3f, 0.3f) : Vector3::one * 2.0f);
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>(*ghostMaterial));
        if (std::string_view(field) == "DragPreview") {
            auto* preview = part->AddComponent<Preview>();
            preview->Renderers.emplace_back(renderer);
            preview->Models = model->transform();
            preview->SetColor(preview->DefaultColor);
        }
        part->SetActive(false);
        injectorHolder->Previews.emplace(field, part);
    }
    // The drag tool's ghost is one cell at scale 0.5, so the corner marker copied from it counts cells.
    if (GameObject* ghost = injectorHolder->Preview("NoDragPreview")) {
        ghost->transform()->SetLocalScale(Vector3::one * 0.5f);
        if (Transform* model = ghost->transform()->Find("Model")) model->SetLocalScale(Vector3::one * 2.0f);
    }
    // The hammer swings for 0.4 s and hits at its middle; the gravity tool's hand, panel and pivot.
    GameObject* hammer = GameObject::Create("HammerTool", eye->transform());
    auto* animator = hammer->AddComponent<Animator>();
    animator->AddState({"Idle", 0.0f, false, "", {}});
    animator->AddState({"Hit", 0.4f, false, "Idle", {{0.5f, "OnHit"}}});
    hammer->AddComponent<HammerToolEventListener>();
    hammer->SetActive(false);
    injectorHolder->HammerTool = hammer;
    injectorHolder->GravityTool = GameObject::Create("GravityTool", eye->transform());
    injectorHolder->GravityTool->SetActive(false);
    injectorHolder->GravityToolGUI = GameObject::Create("GravityToolGUI");
    GravityToolPanel::Build(*injectorHolder->GravityToolGUI);
    injectorHolder->GravityToolGUI->SetActive(false);
    if (!injectorHolder->GravityToolOpenButton) {
        injectorHolder->GravityToolOpenButton = GameObject::Create("GravityToolOpenButton");
        injectorHolder->GravityToolOpenButton->SetActive(false);
    }
    // The hand of each of the three tools a tool mod may dress, holding the built-in model; a tool
    // mod's model replaces it there.
    auto toolHand = [&](GameObject* tool, const char* name, const Vector3& size, const Color& colour,
                        Ref<Transform>& parent, Ref<GameObject>& model) {
        GameObject* hand = GameObject::Create(std::string(name) + "Parent", tool->transform());
        HandModels::PutInHand(*hand->transform());
        GameObject* builtIn = GameObject::Create(name, hand->transform());
        builtIn->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube(size));
        auto material = std::make_shared<Material>();
        material->SetColor("_Color", colour);
        builtIn->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        parent = hand->transform();
        model = builtIn;
    };
    toolHand(hammer, "HammerModel", {0.03f, 0.03f, 0.25f}, Color(0.5f, 0.35f, 0.2f, 1), injectorHolder->HammerModelParent,
             injectorHolder->HammerModel);
    toolHand(injectorHolder->GravityTool.get(), "GravityToolModel", {0.045f, 0.05f, 0.22f}, Color(0.3f, 0.3f, 0.35f, 1),
             injectorHolder->GravityToolModelParent, injectorHolder->GravityToolModel);
    if (!injectorHolder->ConnectionTool) {
        GameObject* connect = GameObject::Create("ConnectionTool", eye->transform());
        connect->SetActive(false);
        injectorHolder->ConnectionTool = connect;
    }
    ConnectToolView::Build(*injectorHolder, eye->transform());
    toolHand(injectorHolder->ConnectionTool.get(), "ConnectionToolModel", {0.035f, 0.035f, 0.18f},
             Color(0.2f, 0.6f, 1.0f, 1), injectorHolder->ConnectionToolModelParent, injectorHolder->ConnectionToolModel);
    injectorHolder->CenterOfMassOfStoppedObjects = GameObject::Create("CenterOfMassOfStoppedObjects")->transform();
    GameObject::Create("BlueprintScreenshotRecorder")->AddComponent<BlueprintScreenshotRecorder>();
    ToolFactories::Install();
    // Driving: the following camera drawn over the first-person one while seated, and the controller.
    GameObject* carCamera = GameObject::Create("CarCamera");
    auto* carView = carCamera->AddComponent<Camera>();
    carView->depth = 10.0f;
    carView->nearClipPlane = 0.05f;
    carView->farClipPlane = 1000.0f;
    carCamera->AddComponent<SmoothFollow>();
    carCamera->SetActive(false);
    injectorHolder->CarCamera = carCamera;
    GameObject* carControllerObject = GameObject::Create("CarController");
    injectorHolder->CarController = carControllerObject->AddComponent<CarController>();
    carControllerObject->SetActive(false);
    // The paint can and the potato gun held in hand, below the eye.
    GameObject* paint = HandModels::Hand("PaintModel", eye->transform());
    paint->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cylinder(0.05f, 0.1f));
    paint->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    injectorHolder->PaintModel = paint;
    GameObject* gun = HandModels::PotatoGun(eye->transform());
    auto* gunAnimator = gun->AddComponent<Animator>();
    gunAnimator->AddState({"Idle", 0.0f, false, "", {}});
    gunAnimator->AddState({"Shoot", 0.25f, false, "Idle", {}});
    injectorHolder->PotatoGunHand = gun;
    TutorialSceneContent::Build(*injectorHolder);
    composition->SetActive(true);
    auto* announcer = player.Root->AddComponent<LocalPlayerAnnouncer>();
    announcer->Camera = eye->transform();
    announcer->Controller = controller;
    announcer->Hammer = hammer;
    announcer->Connect = injectorHolder->ConnectionTool;
    announcer->Paint = paint;
    announcer->Gravity = injectorHolder->GravityTool;
    return {controller, eye->transform()};
}

}  // namespace
