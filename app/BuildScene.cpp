#include "app/BuildScene.h"

#include <array>
#include <string>

#include "app/BuildSceneDemo.h"
#include "app/DependencyInjector.h"
#include "blocks/BlockDevices.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/connections/LineRendererInit.h"
#include "blocks/effects/EffectsPool.h"
#include "blocks/guns/PotatoPool.h"
#include "core/world/SoundsManager.h"
#include "blocks/logic/Ticker.h"
#include "core/EventBus.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/preview/Preview.h"
#include "core/templates/ItemTemplates.h"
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
#include "mods/RecalculateMassService.h"
#include "mods/RootsManager.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldBuilder.h"
#include "saves/worlds/WorldDescription.h"

namespace {

using T = ItemType;

// A small machine in front of the spawn point: seat, engine and wheels, a switch and a button, a
// gate and a pixel, shapes, a speech block with a lamp on it, a barrel and a duck.
constexpr std::array<BuildScene::DemoItem, 15> kDemo{{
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

}  // namespace

std::span<const BuildScene::DemoItem> BuildScene::DemoList() { return kDemo; }

void BuildScene::Register() {
    BlockDevices::RegisterAll();  // device hooks first: templates are built with their devices
    ItemTemplates::RegisterAll();
    SceneManager::RegisterScene(std::string(kName), [] { Build(); });
}

void BuildScene::Build() {
    BlockDevices::RegisterAll();
    ItemTemplates::RegisterAll();  // templates are dropped by a reset; registering again is harmless
    RegisterLineTemplate();
    EventBus::Instance();
    GameObject::Create("MultiblocksManager")->AddComponent<MultiblocksManager>();
    // Signal links register with the connection registry; gates and timers advance on the ticker.
    GameObject::Create("ConnectionsManager")->AddComponent<ConnectionsManager>();
    GameObject::Create("Ticker")->AddComponent<Ticker>();
    // The scene's pools of explosions, potatoes and one-shot sounds.
    GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
    GameObject::Create("EffectsPool")->AddComponent<EffectsPool>();
    GameObject::Create("PotatoPool")->AddComponent<PotatoPool>()->PotatoTemplate = Resources::Load(PotatoPool::kTemplatePath);
    // The registry files every Root that announces itself; the mass service evens out joined masses.
    GameObject::Create("RootsManager")->AddComponent<RootsManager>();
    GameObject::Create("RecalculateMassService")->AddComponent<RecalculateMassService>();

    const WorldDescription* world = WorldDescription::BuiltIn(kWorld);
    WorldDescription flat;
    flat.Name = "Flat";
    flat.Ground.push_back({"Plain", {0, -0.5f, 0}, {400, 1, 400}, Quaternion::identity});
    WorldBuilder::Build(world ? *world : flat);

    const Vector3 spawn = world ? world->SpawnPosition : Vector3(0, 1, 0);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPositionAndRotation(spawn + Vector3(0, 2.5f, -1), Quaternion::Euler(25, 0, 0));

    GameObject* eye = GameObject::Create("BuildEye");

    // Ghosts of the kinds the demo places (a preview object per preview field of the table).
    GameObject* previews = GameObject::Create("Previews");
    const auto ghostMesh = Primitives::Cube({0.5f, 0.5f, 0.5f});
    auto ghostMaterial = std::make_shared<Material>();
    ghostMaterial->SetRenderQueue(Material::kTransparentQueue);
    DependencyInjector* injectorHolder = nullptr;
    GameObject* composition = GameObject::Create("DependencyInjector");
    composition->SetActive(false);  // fields are set before it wakes, as the scene would have them
    GameObject* controllerObject = GameObject::Create("BuildController");
    BuildController* controller = controllerObject->AddComponent<BuildController>();
    controller->PointOfViewTransform = eye->transform();
    // Desktop keys: left click places, "." and "," step through the kinds.
    controller->InputActions.Place = KeyCode::Mouse0;
    controller->InputActions.Change = KeyCode::Period;
    controller->InputActions.ChangeReverse = KeyCode::Comma;
    injectorHolder = composition->AddComponent<DependencyInjector>();
    injectorHolder->BuildController = controller;
    injectorHolder->Camera = eye->transform();
    injectorHolder->LineTemplate = Resources::Load(std::string(kLineTemplatePath));
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows()) {
        if (row.PreviewField.empty() || injectorHolder->Previews.contains(row.PreviewField)) continue;
        GameObject* ghost = GameObject::Create(std::string(row.PreviewField), previews->transform());
        // A translucent cell-sized box; the Preview tints it red while it overlaps something.
        GameObject* model = GameObject::Create("Model", ghost->transform());
        model->AddComponent<MeshFilter>()->SetSharedMesh(ghostMesh);
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>(*ghostMaterial));
        auto* preview = ghost->AddComponent<Preview>();
        preview->Renderers.emplace_back(renderer);
        preview->Models = model->transform();
        preview->SetColor(preview->DefaultColor);
        ghost->SetActive(false);
        injectorHolder->Previews.emplace(std::string(row.PreviewField), ghost);
    }
    composition->SetActive(true);

    // The demo machine greets a new game; a loaded level brings its own.
    if (SaveManager::Instance().LoadAfterScene) return;
    BuildSceneDemo* demo = GameObject::Create("BuildSceneDemo")->AddComponent<BuildSceneDemo>();
    demo->BuildController = controller;
    demo->Eye = eye->transform();
}
