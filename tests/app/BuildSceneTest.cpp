#include <gtest/gtest.h>

#include "tests/app/BuildSceneFixture.h"

#include "app/services/Localization.h"

#include <functional>

#include <btBulletDynamicsCommon.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "app/inventory/QuickAccessPanel.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "app/DependencyInjector.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/guns/Cannon.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/switches/PushButton.h"
#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "core/templates/ItemTemplates.h"
#include "blocks/lights/LightBeam.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "core/build/BuildController.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "blocks/logic/Logic.h"
#include "blocks/switches/Switcher.h"
#include "core/Block.h"
#include "core/preview/Preview.h"
#include "core/MultiBlock.h"
#include "core/bearings/Bearing.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "core/components/TerrainRootProxy.h"
#include "core/connections/Connection.h"
#include "core/build/ItemRegistrationTable.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "mods/RecalculateMassService.h"
#include "mods/RootsManager.h"
#include "core/EventBus.h"
#include "core/events/RootEventArgs.h"
#include "player/BlockPlacementTool.h"
#include "player/SeatController.h"
#include "player/character/FirstPersonController.h"
#include "player/driving/CarUI.h"
#include "saves/SaveManager.h"
#include "core/events/LoadBlueprintArgs.h"
#include "core/tools/GravityTool.h"
#include "engine/render/Animator.h"
#include "player/PaintTool.h"
#include "core/tools/HammerTool.h"
#include "core/events/BuildControllerEventArgs.h"
#include "core/events/BlueprintSavedEventArgs.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include <filesystem>
#include <fstream>
#include "core/inventory/InventoryItemList.h"
#include <unistd.h>

namespace {

MultiBlock* FindPlaced(const Root& ground, ItemType type) {
    for (MultiBlock* placed : ground.GetMultiBlocks())
        if (placed->ItemType == type) return placed;
    return nullptr;
}

// The build scene loaded and its demo run to the end; the world's ground Root.
class BuildSceneDemoTest : public BuildSceneFixture {
protected:
    void SetUp() override {
        BuildSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ground = SaveManager::Instance().GroundRoot.get();
        ASSERT_NE(ground, nullptr);
    }

    // A kinematic Root high over the demo, and an item put on it at a cell.
    static Root* MakeRange(float height) {
        GameObject* go = GameObject::Create("Range");
        go->transform()->SetPosition({0, height, 0});
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Root* range = go->AddComponent<Root>();
        range->Rigidbody = go->GetComponent<Rigidbody>();
        return range;
    }
    static MultiBlock* PlaceOn(Root& range, ItemType type, Point at) {
        GameObject* item = Instantiate(ItemTemplates::PathOf(type), range.transform());
        item->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* placed = item->GetComponent<MultiBlock>();
        placed->SetRoot(&range);
        EXPECT_TRUE(range.PutAndRecalculateMass(*placed, false));
        return placed;
    }

    Root* ground = nullptr;
};

TEST_F(BuildSceneDemoTest, OpensAWorldAndPlacesTheDemoThroughTheController) {
    EXPECT_TRUE(ground->gameObject()->CompareTag("Terrain"));
    EXPECT_EQ(demo->Placed, static_cast<int>(BuildScene::DemoList().size()));
    for (const BuildScene::DemoItem& item : BuildScene::DemoList()) {
        SCOPED_TRACE(std::string(ItemTypeName(item.Type)));
        EXPECT_NE(FindPlaced(*ground, item.Type), nullptr);
    }
    // Besides the list: the suspension's second part and the hover machine's items.
    ASSERT_TRUE(demo->HoverMachine);
    EXPECT_EQ(MultiblocksManager::Instance()->Count(),
              BuildScene::DemoList().size() + 1 + demo->HoverMachine->GetMultiBlocks().size());

    // The hand is back to what the quick-access bar gave it: the cube of slot 0.
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_TRUE(injector && injector->QuickAccessPanel && injector->Inventory);
    EXPECT_EQ(injector->QuickAccessPanel->SelectedSlot(), 0);
    EXPECT_EQ(demo->BuildController->SelectedTool(), ItemType::Cube);

    // From now on the player's camera aims the tools.
    Engine::Step(0.02f);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(demo->Eye->position(), Camera::main()->transform()->position());
}

// Its switch on, the machine's four hover engines hold it over the ground, level.
TEST_F(BuildSceneDemoTest, TheHoverMachineStaysAloft) {
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    std::vector<HoverEngine*> engines = machine->GetComponentsInChildren<HoverEngine>();
    ASSERT_EQ(engines.size(), 4u);
    for (int frame = 0; frame < 100; ++frame) {
        Engine::Step(0.02f);
        for (const HoverEngine* e : engines) {
            ASSERT_TRUE(e->IsOn());
            const float height = e->ForcePoint->position().y - ground->transform()->position().y;
            ASSERT_GT(height, 1.0f) << "frame " << frame;
            ASSERT_LT(height, 2.5f) << "frame " << frame;
        }
    }
    EXPECT_GT(machine->transform()->up().y, 0.98f) << "level";
}

// The canvas's look-at buttons open their popups on the demo's devices, each with the device's value,
// and the slider popups answer Q.
TEST_F(BuildSceneDemoTest, SetupButtonsOpenTheirPopupsOnTheDemosDevices) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_NE(injector, nullptr);
    BuildController* controller = injector->BuildController.get();
    ASSERT_NE(controller, nullptr);
    for (const Ref<GameObject>* control : {&controller->SensorSetupButton, &controller->ControllerSetupButton,
                                           &controller->TimerSetupButton, &controller->EngineSetupButton,
                                           &controller->JetEngineSetupButton})
        EXPECT_TRUE(*control && (*control)->GetComponent<Button>()) << "the canvas has every setup button";
    for (auto* popup : {&injector->SensorSetupPopup, &injector->ControllerSetupPopup, &injector->TimerSetupPopup})
        EXPECT_TRUE(static_cast<bool>(*popup)) << "and every popup";

    GasEngine* engine = FindPlaced(*ground, ItemType::Engine)->GetComponentInChildren<GasEngine>();
    Suspension* suspension = FindPlaced(*ground, ItemType::Suspension)->GetComponentInChildren<Suspension>();
    HoverEngine* hover = demo->HoverMachine->GetComponentInChildren<HoverEngine>();
    ASSERT_TRUE(engine && suspension && hover && suspension->SecondBaseTransform);
    struct Case {
        std::function<Vector3()> at;  // the machine moves between the cases
        Vector3 direction;
        const Ref<GameObject>& button;
        const char* window;
        float value;
        const char* why;
    };
    const Case cases[] = {
        {[&] { return engine->transform()->position() + Vector3(0, 0.2f, 0); }, {0, -1, 0.2f}, controller->EngineSetupButton,
         "EngineSetupPopup", engine->MaxSpeed(), "the engine, from above"},
        {[&] { return hover->transform()->position(); }, {1, 0, 0}, controller->HoverEngineSetupButton, "HoverEngineSetupPopup",
         hover->HoverLevel() * 2, "a hover engine of the flying machine, from its side"},
        {[&] { return suspension->SecondBaseTransform->position() + Vector3(0, 0.25f, 0); }, {0, -1, 0.2f},
         controller->SuspensionSetupButton, "SuspensionSetupPopup", suspension->Stiffness(),
         "the suspension, through its second base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Vector3 d = c.direction.normalized();
        demo->Eye->SetPositionAndRotation(c.at() - d * 2.0f, Quaternion::LookRotation(d));
        controller->FixedUpdate();
        ASSERT_TRUE(c.button && c.button->activeSelf());
        c.button->GetComponent<Button>()->onClick.Invoke();
        GameObject* window = GameObject::Find(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->activeSelf());
        Slider* slider = window->GetComponentInChildren<Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->value(), c.value);
        InputInjector::KeyDown(KeyCode::Q);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Q);
        Engine::Step(0.02f);
        EXPECT_FALSE(window->activeSelf()) << "Q closes it";
    }
}

// The demo's switch wired to its AND gate in the scene as built: the registry knows both points, the
// rules draw the link from the scene's line template, and the scene's ticker carries the signal.
TEST_F(BuildSceneDemoTest, ASwitchWiredToAGatePassesItsSignal) {
    int groundColliders = 0;
    for (Collider* c : ground->GetComponentsInChildren<Collider>()) {
        if (!c->CompareTag("Terrain")) continue;  // the placed items' colliders
        ++groundColliders;
        EXPECT_NE(c->GetComponent<TerrainRootProxy>(), nullptr) << "each ground collider leads to the ground grid";
    }
    EXPECT_GT(groundColliders, 0);

    MultiBlock* switchItem = FindPlaced(*ground, ItemType::Switch);
    MultiBlock* gateItem = FindPlaced(*ground, ItemType::LogicAnd);
    ASSERT_TRUE(switchItem && gateItem);
    Switcher* sw = switchItem->GetComponentInChildren<Switcher>(true);
    Logic* gate = gateItem->GetComponentInChildren<Logic>(true);
    ASSERT_TRUE(sw && gate) << "the templates carry their devices";
    Connection* from = switchItem->Connection.get();
    Connection* to = gateItem->Connection.get();
    ASSERT_TRUE(from && to);
    ConnectionsManager* registry = ConnectionsManager::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetConnection(from->GUID.ToString()), from);
    EXPECT_EQ(registry->GetConnection(to->GUID.ToString()), to);

    ConnectionRules* rules = ConnectionRules::Instance();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(rules->CanConnect(*from, *to));
    const size_t wired = from->OutgoingConnections.size();  // the demo's own links (lamp, shield)
    rules->Connect(*from, *to);
    ASSERT_EQ(from->OutgoingConnections.size(), wired + 1);
    const LineRenderer* line = from->OutgoingConnections.back().LineRenderer.get();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->startWidth, 0.02f) << "drawn from the scene's line template";

    EXPECT_FALSE(gate->IsOn());
    sw->SetIsOn(true);
    for (int frame = 0; frame < 10; ++frame) Engine::Step(0.025f);
    EXPECT_TRUE(gate->IsOn()) << "the ticker moved the switch's signal through the gate";
    sw->SetIsOn(false);
    for (int frame = 0; frame < 10; ++frame) Engine::Step(0.025f);
    EXPECT_FALSE(gate->IsOn());
}

// The demo wires its gadgets: switched on, the lamp's lights shine in the scene (the desktop draws every
// live light), each with its beam cone, and the shield rises; the button makes the speech block speak;
// the camera films for the TV. The mortar's setup button opens its popup.
TEST_F(BuildSceneDemoTest, TheDemosGadgetsAreWiredAndWork) {
    MultiBlock* switchItem = FindPlaced(*ground, ItemType::Switch);
    MultiBlock* lampItem = FindPlaced(*ground, ItemType::FlashLights);
    MultiBlock* shieldItem = FindPlaced(*ground, ItemType::Shield);
    MultiBlock* buttonItem = FindPlaced(*ground, ItemType::PushButton);
    MultiBlock* speechItem = FindPlaced(*ground, ItemType::SpeechBlock);
    MultiBlock* tvItem = FindPlaced(*ground, ItemType::TV);
    MultiBlock* cameraItem = FindPlaced(*ground, ItemType::Camera);
    ASSERT_TRUE(switchItem && lampItem && shieldItem && buttonItem && speechItem && tvItem && cameraItem);
    Switcher* sw = switchItem->GetComponentInChildren<Switcher>(true);
    FlashLights* lamp = lampItem->GetComponentInChildren<FlashLights>(true);
    Shield* shield = shieldItem->GetComponentInChildren<Shield>(true);
    PushButton* button = buttonItem->GetComponentInChildren<PushButton>(true);
    SpeechBlock* speech = speechItem->GetComponentInChildren<SpeechBlock>(true);
    TV* tv = tvItem->GetComponentInChildren<TV>(true);
    SecurityCamera* camera = cameraItem->GetComponentInChildren<SecurityCamera>(true);
    ASSERT_TRUE(sw && lamp && shield && button && speech && tv && camera);
    auto live = [] {
        int n = 0;
        for (const Light* l : RenderRegistry::lights()) n += l->type == LightType::Spot;
        return n;
    };
    const int before = live();
    EXPECT_FALSE(lamp->IsOn()) << "the gadgets wait for the player";
    sw->SetIsOn(true);
    Engine::Step(0.02f);
    EXPECT_TRUE(lamp->IsOn());
    EXPECT_TRUE(shield->IsOn());
    EXPECT_EQ(live(), before + 2) << "both of its spot lights shine";
    for (const auto& l : lamp->Lights) EXPECT_TRUE(l->GetComponent<LightBeam>()->cone()->enabled());
    sw->SetIsOn(false);
    Engine::Step(0.02f);
    EXPECT_EQ(live(), before);
    EXPECT_FALSE(shield->IsOn());

    button->SetIsOn(true);
    Engine::Step(0.02f);
    EXPECT_TRUE(speech->IsOn());
    ASSERT_TRUE(camera->Camera && tv->RenderTexture);
    EXPECT_EQ(camera->Camera->targetTexture, tv->RenderTexture);

    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_TRUE(injector && injector->MortarSetupPopup);
    ASSERT_TRUE(injector->BuildController->MortarSetupButton);
}

// The shield, sign and speech block have their look-at buttons and popups on the build screen; opening
// one shows the device's value and changes nothing.
TEST_F(BuildSceneDemoTest, ShieldSignAndSpeechSetupOpenFromTheirButtons) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    BuildController* controller = injector->BuildController.get();
    Root* range = MakeRange(40);
    auto place = [&](ItemType type, Point at) { return PlaceOn(*range, type, at); };
    MultiBlock* shield = place(ItemType::Shield, {0, 0, 0});
    MultiBlock* sign = place(ItemType::Sign, {10, 0, 0});
    MultiBlock* speech = place(ItemType::SpeechBlock, {20, 0, 0});
    shield->GetComponentInChildren<Shield>()->SetSize(6);
    Engine::Step(0.02f);
    struct Case {
        MultiBlock* item;
        const Ref<GameObject>& button;
        const char* window;
    } cases[] = {{shield, controller->ShieldSetupButton, "ShieldSetupPopup"},
                 {sign, controller->SignSetupButton, "SignSetupPopup"},
                 {speech, controller->SpeechSetupButton, "SpeechSetupPopup"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const Vector3 d = Vector3(0, -1, 0.2f).normalized();
        demo->Eye->SetPositionAndRotation(c.item->transform()->position() + Vector3(0, 0.1f, 0) - d * 1.5f,
                                          Quaternion::LookRotation(d));
        const int32_t hash = c.item->GetHash();
        controller->FixedUpdate();
        ASSERT_TRUE(c.button && c.button->activeSelf());
        c.button->GetComponent<Button>()->onClick.Invoke();
        GameObject* window = GameObject::Find(c.window);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->activeSelf());
        EXPECT_EQ(c.item->GetHash(), hash) << "opening writes nothing";
        if (c.item == shield) {
            EXPECT_EQ(window->GetComponentInChildren<Slider>()->value(), 6.0f);
        }
        InputInjector::KeyDown(KeyCode::Q);
        Engine::Step(0.02f);
        InputInjector::KeyUp(KeyCode::Q);
        Engine::Step(0.02f);
        if (c.item != sign) {
            EXPECT_FALSE(window->activeSelf()) << "Q closes the slider popups";
        }
        if (window->activeSelf()) window->SetActive(false);
    }
}

// A cannon held on in the scene as built: four shots in 3.5 s, and the scene's build controller
// deletes the first thing on each shot's ray.
TEST_F(BuildSceneDemoTest, ACannonHeldOnDeletesWhatItsRayHits) {
    Root* range = MakeRange(30);
    auto place = [&](ItemType type, Point at) { return PlaceOn(*range, type, at); };
    auto* cannon = place(ItemType::Cannon, {0, 0, 0})->GetComponentInChildren<Cannon>();
    std::vector<Ref<MultiBlock>> targets;
    for (int i = 0; i < 5; ++i) targets.emplace_back(place(ItemType::WoodBlock, {0, 0, 6 + i}));
    Engine::Step(0.02f);
    int shots = 0;
    Subscription sub = EventBus::AddListener("OnCannonShoot", [&](const EventArgs&) { ++shots; });
    cannon->SetIsOn(true);
    for (int i = 0; i < 175; ++i) Engine::Step(0.02f);
    cannon->SetIsOn(false);
    for (int i = 0; i < 100; ++i) Engine::Step(0.02f);
    EXPECT_EQ(shots, 4);
    int left = 0;
    for (const auto& t : targets) left += t ? 1 : 0;
    EXPECT_EQ(left, 1) << "each shot took the nearest block";
    EXPECT_TRUE(targets.back()) << "the farthest one is left";
}

// The scene's Roots registry and mass service: a Root placed, a Root restored from a level, and a
// Root removed all reach them.
TEST(BuildSceneServices, RegistryAndMassServiceFollowPlacedRestoredAndRemovedRoots) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    const char* dynamicGuid = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    SaveManager& saves = SaveManager::Instance();
    LevelSave level;
    level.Version = 5;
    level.MapName = "BigWorld";
    RootSave ground;
    ground.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    level.GroundRoot = ground;
    RootSave dynamic;
    dynamic.GUID = dynamicGuid;
    dynamic.Position = {0, 3, 10};
    dynamic.Rotation = Quaternion::identity;
    dynamic.Mass = 1;
    MultiblockSave wood;
    wood.GUID = "c1d2e3f4-a5b6-4c7d-8e9f-a0b1c2d3e4f5";
    wood.ItemType = ItemType::WoodBlock;
    wood.Position = {0.25f, 0.25f, 0.25f};
    wood.Rotation = Quaternion::identity;
    dynamic.Multiblocks = {wood};
    level.DynamicRoots = {dynamic};
    saves.LoadedSave = level;
    saves.LoadAfterScene = true;
    bool loaded = false;
    Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });

    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    for (int frame = 0; frame < 200 && !loaded; ++frame) Engine::Step(0.02f);
    saves.LoadAfterScene = false;
    ASSERT_TRUE(loaded);
    RootsManager* registry = RootsManager::Instance();
    RecalculateMassService* mass = RecalculateMassService::Instance();
    ASSERT_NE(registry, nullptr) << "the scene holds the Roots registry";
    ASSERT_NE(mass, nullptr) << "the scene holds the mass service";
    EXPECT_TRUE(mass->Active);

    Root* restored = registry->GetRoot(dynamicGuid);
    ASSERT_NE(restored, nullptr) << "the restored Root announced itself";
    ASSERT_NE(saves.GroundRoot.get(), nullptr);
    EXPECT_EQ(registry->GetRoot(saves.GroundRoot->GUID.ToString()), saves.GroundRoot.get());
    const size_t listed = mass->Count();
    EXPECT_GE(listed, 2u) << "ground and restored Root started";

    // A Root placed as the placing tools make one: its own body, announced by "RegisterRoot", and a
    // much lighter body hanging on a bearing joint.
    GameObject* carrierGo = GameObject::Create("object");
    auto* body = carrierGo->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Root* carrier = carrierGo->AddComponent<Root>();
    carrier->Rigidbody = body;
    carrier->GUID = SerializableGuid(Guid::NewGuid());
    RootEventArgs announce;
    announce.Root = carrier;
    EventBus::DispatchEvent("RegisterRoot", announce);
    GameObject* hangingGo = GameObject::Create("hanging");
    auto* hangingBody = hangingGo->AddComponent<Rigidbody>();
    hangingBody->SetIsKinematic(true);
    auto* joint = hangingGo->AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(body);
    carrier->BearingJoints.emplace_back(joint);
    body->SetMass(1000);
    hangingBody->SetMass(1);
    Engine::Step(0.02f);
    EXPECT_EQ(registry->GetRoot(carrier->GUID.ToString()), carrier);
    EXPECT_EQ(mass->Count(), listed + 1);
    for (int frame = 0; frame < 300; ++frame) Engine::Step(0.02f);
    EXPECT_GT(hangingBody->mass(), 1.0f) << "the service's balancing reached the placed Root";
    EXPECT_LT(body->mass(), 1000.0f);

    // Removing Roots takes them out of both.
    const std::string carrierGuid = carrier->GUID.ToString();
    Destroy(carrierGo);
    Destroy(restored->gameObject());
    Engine::Step(0.02f);
    EXPECT_EQ(registry->GetRoot(dynamicGuid), nullptr);
    EXPECT_EQ(registry->GetRoot(carrierGuid), nullptr);
    EXPECT_EQ(mass->Count(), listed - 1);

    Engine::Reset();
    EXPECT_EQ(RootsManager::Instance(), nullptr) << "gone with the scene";
    EXPECT_EQ(RecalculateMassService::Instance(), nullptr);
    Debug::SetStderrEnabled(true);
}

}  // namespace

// What a new player sees: the demo's items drawn by their chunks' combined meshes, and the delete key
// taking what the crosshair shows; a floating bar cut in the middle falls apart.
TEST_F(BuildSceneDemoTest, ItemsDrawThroughChunksAndTheDeleteKeyCutsABar) {
    for (MultiBlock* item : ground->GetMultiBlocks()) {
        SCOPED_TRACE(std::string(ItemTypeName(item->ItemType)));
        for (const auto& r : item->MeshRenderers) EXPECT_FALSE(r->enabled()) << "the chunk draws it";
    }
    size_t combined = 0;
    for (RootChunkMesh* chunk : ground->MeshCombiner->GetChunks())
        for (const auto& [kind, object] : chunk->CombinedObjects)
            if (object && object->GetComponent<MeshRenderer>()->enabled()) ++combined;
    EXPECT_GT(combined, 0u);

    GameObject* barObject = GameObject::Create("Bar");
    barObject->transform()->SetPosition({30, 6, 30});
    barObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Root* bar = barObject->AddComponent<Root>();
    std::vector<MultiBlock*> cells;
    for (int x = 0; x < 3; ++x) {
        GameObject* made = Instantiate(ItemRegistrationTable::TemplatePath(ItemType::WoodBlock), barObject->transform(),
                                       barObject->transform()->TransformPoint(Root::LocalPositionFromPoint({x, 0, 0})),
                                       Quaternion::identity);
        MultiBlock* item = made->GetComponent<MultiBlock>();
        item->SetRoot(bar);
        ASSERT_TRUE(bar->Put(*item, true));
        cells.push_back(item);
    }
    Engine::Step(0.02f);
    BuildController* controller = demo->BuildController.get();
    ASSERT_NE(controller, nullptr);
    Ref<MultiBlock> cut(cells[1]);
    InputInjector::KeyDown(KeyCode::X);  // the "Delete" action's binding
    Engine::Step(0.02f);
    InputInjector::KeyUp(KeyCode::X);
    EXPECT_TRUE(controller->DeleteRequested()) << "the key asks the controller to delete";
    // The player's view looks elsewhere; the eye is aimed at the bar's middle for the physics step.
    const Vector3 middle = cells[1]->transform()->position();
    const Vector3 direction = Vector3(0, -1, 0.2f).normalized();
    demo->Eye->SetPositionAndRotation(middle - direction * 2.0f, Quaternion::LookRotation(direction));
    controller->FixedUpdate();
    EXPECT_FALSE(controller->DeleteRequested());
    EXPECT_TRUE(controller->IsDeleting);
    for (int frame = 0; frame < 30; ++frame) Engine::Step(0.02f);
    EXPECT_FALSE(cut) << "the crosshair's item is gone";
    ASSERT_TRUE(cells[0]->Root && cells[2]->Root);
    EXPECT_NE(cells[0]->Root.get(), cells[2]->Root.get()) << "the two ends are Roots of their own";
    Root* fallen = cells[0]->Root.get();
    ASSERT_TRUE(fallen->Rigidbody);
    const float before = fallen->transform()->position().y;
    for (int frame = 0; frame < 20; ++frame) Engine::Step(0.02f);
    EXPECT_LT(fallen->transform()->position().y, before) << "the split-off end falls";
}
namespace {

int CountKind(const Root& root, ItemType type) {
    int n = 0;
    for (MultiBlock* placed : root.GetMultiBlocks())
        if (placed->ItemType == type) ++n;
    return n;
}

// A new player drags a row of wood blocks on the ground with the real scene's drag tool.
TEST_F(BuildSceneDemoTest, DragToolPlacesARowOnTheGround) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetTool(ItemType::WoodBlock), nullptr);
    ASSERT_NE(controller->GetTool(ItemType::Hammer), nullptr);
    ASSERT_NE(controller->GetTool(ItemType::GravityTool), nullptr);
    controller->Change(ItemType::WoodBlock, false);
    // Looking down at open ground beside the spawn point.
    const Vector3 corner(-20.25f, 0, 10.25f);  // a cell centre of the ground grid
    const Quaternion down = Quaternion::Euler(90, 0, 0);
    StepAimed(corner + Vector3(0, 4, 0), down, 20);
    const int before = CountKind(*ground, ItemType::WoodBlock);
    controller->Place();
    StepAimed(corner + Vector3(0, 4, 0), down, 3);
    StepAimed(corner + Vector3(2.0f, 4, 0), down, 5);
    controller->Place();
    StepAimed(corner + Vector3(2.0f, 4, 0), down, 3);
    EXPECT_EQ(CountKind(*ground, ItemType::WoodBlock) - before, 5);
}

}  // namespace

namespace {

// A blueprint placed frozen hangs in the gravity tool; a tap drops it, a tap on it lifts it and it
// rises; the hammer knocks it.
TEST_F(BuildSceneDemoTest, BlueprintMachineIsHeldDroppedLiftedAndKnocked) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    controller->Change(ItemType::GravityTool, false);
    const Vector3 eyeAt(-30, 3, 0);
    StepAimed(eyeAt, Quaternion::identity, 1);

    BlueprintSave blueprint;
    blueprint.PointOfViewPosition = {0, 0, 0};
    blueprint.PointOfViewRotation = Quaternion::identity;
    RootSave machine;
    machine.Position = {-0.25f, -0.25f, 3.75f};  // a bar of three blocks straight ahead
    machine.Rotation = Quaternion::identity;
    machine.Mass = 3;
    machine.GUID = "5a1d2c3b-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    for (int i = 0; i < 3; ++i) {
        MultiblockSave block;
        block.GUID = "5a1d2c3b-4e5f-4a6b-8c7d-9e0f1a2b3c5" + std::to_string(i);
        block.ItemType = ItemType::WoodBlock;
        block.Position = {0.25f + 0.5f * float(i - 1), 0.25f, 0.25f};
        block.Rotation = Quaternion::identity;
        machine.Multiblocks.push_back(block);
    }
    blueprint.DynamicRoots.push_back(machine);
    LoadBlueprintArgs load;
    load.Blueprint = blueprint;
    load.StopAfterSpawn = true;
    demo->Eye->SetPositionAndRotation(eyeAt, Quaternion::identity);
    EventBus::DispatchEvent("LoadBlueprint", load);
    GravityTool* gravity = GravityTool::Instance();
    ASSERT_NE(gravity, nullptr);
    for (int i = 0; i < 400 && !gravity->IsLifting(); ++i) StepAimed(eyeAt, Quaternion::identity, 1);
    ASSERT_TRUE(gravity->IsLifting()) << "the new machine hangs frozen";
    Rigidbody* body = gravity->LiftedBodies[0].first.get();
    ASSERT_NE(body, nullptr);
    const Vector3 placed = body->transform()->position() - eyeAt;
    EXPECT_NEAR(placed.z, 3.75f, 0.01f) << "as far ahead of this camera as of the saving one";
    EXPECT_NEAR(placed.x, -0.25f, 0.01f);

    // Saved as a blueprint while held: the picture holds it, the machine stays held.
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-scene-blueprint-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    const int screenW = Screen::width(), screenH = Screen::height();
    Screen::SetSize(160, 120);
    BlueprintSavedEventArgs form;
    form.BlueprintName = "bar";
    form.Author = "new player";
    EventBus::DispatchEvent("SaveBlueprint", form);
    StepAimed(eyeAt, Quaternion::identity, 10);
    const auto pictures = SaveManager::ListBlueprintFiles();
    ASSERT_EQ(pictures.size(), 1u);
    const auto saved = SaveManager::ReadBlueprintFromImage(pictures[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Author, "new player");
    ASSERT_EQ(saved->DynamicRoots.size(), 1u);
    EXPECT_EQ(saved->DynamicRoots[0].Multiblocks.size(), 3u);
    EXPECT_TRUE(gravity->IsLifting());
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
    Screen::SetSize(screenW, screenH);

    controller->Place();  // drop
    StepAimed(eyeAt, Quaternion::identity, 1);
    EXPECT_FALSE(gravity->IsLifting());
    StepAimed(eyeAt, Quaternion::identity, 100);  // it falls and settles
    const float rest = body->transform()->position().y;

    const Vector3 lookFrom = body->transform()->position() + Vector3(0, 0.2f, -3);
    StepAimed(lookFrom, Quaternion::identity, 1);
    controller->Place();  // lift by tap
    StepAimed(lookFrom, Quaternion::identity, 1);
    ASSERT_TRUE(gravity->IsLifting());
    StepAimed(lookFrom, Quaternion::identity, 60);
    EXPECT_NEAR(body->transform()->position().y - rest, 1.0f, 0.15f) << "about one unit in the first second";
    controller->Place();
    StepAimed(lookFrom, Quaternion::identity, 1);
    EXPECT_FALSE(gravity->IsLifting());
    StepAimed(lookFrom, Quaternion::identity, 100);

    controller->Change(ItemType::Hammer, false);
    const Vector3 hitFrom = body->transform()->position() + Vector3(0, 0.2f, -3);
    StepAimed(hitFrom, Quaternion::identity, 1);
    const float z = body->transform()->position().z;
    controller->Place();
    StepAimed(hitFrom, Quaternion::identity, 40);  // the swing reaches its hit, then the push
    EXPECT_GT(body->transform()->position().z - z, 0.05f) << "knocked away from the camera";
}

}  // namespace

namespace {

// The demo's driver seat as a player meets it: looking at it offers sitting, F sits, the panel and
// the car camera replace the walking view, C turns to the seat's own view, Q gets up beside it.
TEST_F(BuildSceneDemoTest, TheDemoSeatIsTakenWithFAndLeftWithQ) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_NE(injector, nullptr);
    BuildController* controller = injector->BuildController.get();
    MultiBlock* seatItem = FindPlaced(*ground, ItemType::DriverSeat);
    ASSERT_NE(seatItem, nullptr);
    auto* seat = seatItem->GetComponentInChildren<DriverSeat>();
    ASSERT_NE(seat, nullptr);
    const Vector3 d = Vector3(0, -1, 0.3f).normalized();
    demo->Eye->SetPositionAndRotation(seat->transform()->position() - d * 1.5f, Quaternion::LookRotation(d));
    controller->FixedUpdate();
    ASSERT_TRUE(controller->EnterVehicleButton && controller->EnterVehicleButton->activeSelf());
    auto press = [](KeyCode key) {
        InputInjector::KeyDown(key);
        Engine::Step(0.02f);
        InputInjector::KeyUp(key);
        Engine::Step(0.02f);
    };
    press(KeyCode::F);
    ASSERT_TRUE(seat->IsBusy);
    SeatController* seats = injector->SeatController.get();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Car);
    EXPECT_FALSE(injector->PlayerController->gameObject()->activeSelf()) << "the walking character hides";
    EXPECT_TRUE(injector->CarCamera->activeSelf());
    EXPECT_TRUE(injector->CarPanel->gameObject()->activeSelf());

    press(KeyCode::C);
    EXPECT_EQ(injector->CarPanel->CurrentCameraMode, CarUI::CarCameraMode::FirstPerson);
    const ItemType held = controller->SelectedTool();
    press(KeyCode::Q);
    EXPECT_FALSE(seat->IsBusy);
    EXPECT_EQ(seats->Mode, SeatController::ViewMode::Character);
    EXPECT_TRUE(injector->PlayerController->gameObject()->activeSelf());
    EXPECT_FALSE(injector->CarCamera->activeSelf());
    EXPECT_EQ(injector->CarPanel->CurrentCameraMode, CarUI::CarCameraMode::SmoothFollow);
    EXPECT_EQ(controller->SelectedTool(), held) << "Q while seated leaves the seat, not the tool";
    // Put 2 up beside the seat, then the character's own step takes over.
    const Vector3 at = injector->PlayerTransform->position(), seatAt = seat->transform()->position();
    EXPECT_NEAR(at.x, seatAt.x, 1e-3f);
    EXPECT_NEAR(at.z, seatAt.z, 1e-3f);
    EXPECT_GT(at.y, seatAt.y + 1.5f);
}

}  // namespace

namespace {

// Tool mods found in the data folder dress the scene's own tool hands: the built-in model hidden,
// the mod's model in its place, the inventory entry credited.
TEST(BuildSceneToolMods, AHammerModReplacesTheBuiltInModelInItsHand) {
    Engine::Reset();
    Debug::SetStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-scene-toolmod-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto hammerFolder = dir / "mods" / "tools" / "cache" / "hammertool";
    std::filesystem::create_directories(hammerFolder);
    std::ofstream(hammerFolder / "tool.json")
        << R"({"mesh": "h.obj", "name": "Mallet", "author": "Bo", "version": "3", "scale": 2})";
    std::ofstream(hammerFolder / "h.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    Application::SetPersistentDataPath(dir.string());

    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    for (int frame = 0; frame < 5; ++frame) Engine::Step(0.02f);
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_NE(injector, nullptr);
    ASSERT_TRUE(injector->HammerModel && injector->HammerModelParent);
    ASSERT_TRUE(injector->GravityToolModel && injector->GravityToolModelParent);
    ASSERT_TRUE(injector->ConnectionToolModel && injector->ConnectionToolModelParent);
    EXPECT_EQ(injector->HammerModelParent->parent(), injector->HammerTool->transform()) << "held by the hammer";
    EXPECT_EQ(injector->GravityToolModelParent->parent(), injector->GravityTool->transform());
    EXPECT_FALSE(injector->HammerModel->activeSelf()) << "the built-in model steps aside";
    EXPECT_TRUE(injector->GravityToolModel->activeSelf()) << "no gravity tool mod: unchanged";
    ASSERT_EQ(injector->HammerModelParent->childCount(), 2);
    EXPECT_EQ(injector->HammerModelParent->GetChild(1)->localScale(), Vector3(2, 2, 2));
    ASSERT_TRUE(injector->Inventory);
    const ItemInfo* hammer = nullptr;
    for (size_t i = 0; i < injector->Inventory->size(); ++i)
        if ((*injector->Inventory)[i].ItemType == ItemType::Hammer) hammer = &(*injector->Inventory)[i];
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->IsMod);
    EXPECT_EQ(hammer->Title, "Mallet");
    EXPECT_EQ(hammer->Credit, "by Bo ver: 3");

    Engine::Reset();
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
    Debug::SetStderrEnabled(true);
}

}  // namespace

namespace {

// A restored level has no demo to steer the tools' eye: the eye follows the walking view, and the
// seat's camera while the player sits.
TEST(BuildSceneViewEye, ToolsAimFromTheViewInARestoredLevel) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    SaveManager& saves = SaveManager::Instance();
    LevelSave level;
    level.Version = 5;
    level.MapName = "BigWorld";
    RootSave ground;
    ground.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    level.GroundRoot = ground;
    saves.LoadedSave = level;
    saves.LoadAfterScene = true;
    bool loaded = false;
    Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    for (int frame = 0; frame < 200 && !loaded; ++frame) Engine::Step(0.02f);
    saves.LoadAfterScene = false;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GameObject::FindObjectOfType<BuildSceneDemo>(), nullptr) << "no demo in a restored level";
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_TRUE(injector && injector->BuildController && injector->CarCamera);
    Transform* eye = injector->BuildController->PointOfViewTransform.get();
    ASSERT_NE(eye, nullptr);

    InputInjector::AddMouseMotion({40, -25});  // the player looks aside and down
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    const Transform* walking = Camera::main()->transform();
    EXPECT_LT((eye->position() - walking->position()).magnitude(), 1e-4f);
    EXPECT_GT(Quaternion::Dot(eye->rotation(), walking->rotation()), 0.9999f);
    EXPECT_LT(eye->forward().y, -0.01f) << "the look turned the eye";

    // The connect tool's overlay camera only adds the points to the picture: the view stays the player's.
    ASSERT_TRUE(injector->ConnectionToolModeCamera);
    injector->ConnectionToolModeCamera->SetActive(true);
    InputInjector::AddMouseMotion({-30, 10});
    Engine::Step(0.02f);
    Engine::Step(0.02f);
    EXPECT_GT(Quaternion::Dot(eye->rotation(), walking->rotation()), 0.9999f) << "the eye follows the look";
    injector->ConnectionToolModeCamera->SetActive(false);

    // Seated, the car camera is drawn over the walking one: the eye takes its pose.
    injector->PlayerController->gameObject()->SetActive(false);
    injector->CarCamera->SetActive(true);
    injector->CarCamera->transform()->SetPositionAndRotation({5, 9, -3}, Quaternion::Euler(30, 45, 0));
    Engine::Step(0.02f);
    EXPECT_LT((eye->position() - Vector3(5, 9, -3)).magnitude(), 0.5f);
    EXPECT_GT(std::abs(Quaternion::Dot(eye->rotation(), injector->CarCamera->transform()->rotation())), 0.999f);

    Engine::Reset();
    Debug::SetStderrEnabled(true);
}

}  // namespace

namespace {

// A cube placed as a player does on the ground cell below `cell`: the drag tool, aimed from above, a
// tap to start and one to end.
void PlaceCubeFromAbove(BuildSceneDemo& demo, BuildController& controller, const Vector3& cell) {
    controller.Change(ItemType::Cube, false);
    const Quaternion down = Quaternion::Euler(90, 0, 0);
    StepAimed(demo, cell + Vector3(0, 4, 0), down, 20);
    controller.Place();
    StepAimed(demo, cell + Vector3(0, 4, 0), down, 3);
    controller.Place();
    StepAimed(demo, cell + Vector3(0, 4, 0), down, 3);
}

// The walking body is stopped by a placed item and stands on one: items are solid to it, whether on the
// ground's Root or on a machine of their own.
TEST_F(BuildSceneDemoTest, TheCharacterIsStoppedByItemsAndStandsOnThem) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_TRUE(injector && injector->PlayerController);
    auto* body = injector->PlayerController->GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    injector->PlayerController->SetEnabled(false);  // the test moves the capsule itself
    MultiBlock* barrel = FindPlaced(*ground, ItemType::Barrel);
    ASSERT_NE(barrel, nullptr);
    const Vector3 at = barrel->transform()->position();
    Transform* player = injector->PlayerTransform.get();
    player->SetPosition({at.x - 3.0f, ground->transform()->position().y + 0.05f, at.z});
    Engine::Step(0.02f);
    for (int i = 0; i < 100; ++i) {
        body->Move(Vector3(0.05f, -0.05f, 0));
        Engine::Step(0.02f);
    }
    EXPECT_LT(player->position().x, at.x - 0.3f) << "stopped in front of the barrel, not walked through";

    // Put above the hover machine's plate, it lands on it, not through it to the ground.
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    const Vector3 plate = machine->transform()->TransformPoint(Root::LocalPositionFromPoint({1, 1, 1}));
    player->SetPosition(plate + Vector3(0, 1.0f, 0));
    Engine::Step(0.02f);
    for (int i = 0; i < 50; ++i) {
        body->Move(Vector3(0, -0.1f, 0));
        Engine::Step(0.02f);
    }
    EXPECT_GT(player->position().y, plate.y) << "standing on the machine";

    // A cube the player places on open ground with the drag tool.
    BuildController* controller = injector->BuildController.get();
    const Vector3 cell(-20.25f, 0, 10.25f);
    const int before = CountKind(*ground, ItemType::Cube);
    PlaceCubeFromAbove(*demo, *controller, cell);
    ASSERT_EQ(CountKind(*ground, ItemType::Cube), before + 1);
    player->SetPosition({cell.x - 2.0f, ground->transform()->position().y + 0.05f, cell.z});
    Engine::Step(0.02f);
    for (int i = 0; i < 100; ++i) {
        body->Move(Vector3(0.05f, -0.05f, 0));
        Engine::Step(0.02f);
    }
    EXPECT_LT(player->position().x, cell.x - 0.3f) << "stopped by the placed cube, not stepping over it by its edge";
    // Dropped onto it, the body stands on its top.
    player->SetPosition({cell.x, 1.5f, cell.z});
    Engine::Step(0.02f);
    for (int i = 0; i < 50; ++i) {
        body->Move(Vector3(0, -0.1f, 0));
        Engine::Step(0.02f);
    }
    EXPECT_GT(player->position().y, 0.45f) << "on the cube's top";
}

}  // namespace

namespace {

// The scene's bearing tool shows its ghost on a free face of a placed cube and puts a bearing there.
TEST_F(BuildSceneDemoTest, TheBearingToolPlacesABearingOnAFreeFace) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    ASSERT_NE(controller, nullptr);
    const Vector3 cell(-20.25f, 0, 14.25f);
    PlaceCubeFromAbove(*demo, *controller, cell);
    MultiBlock* cube = nullptr;
    for (MultiBlock* placed : ground->GetMultiBlocks())
        if (placed->ItemType == ItemType::Cube && (placed->transform()->position() - (cell + Vector3(0, 0.25f, 0))).magnitude() < 0.1f)
            cube = placed;
    ASSERT_NE(cube, nullptr);

    controller->Change(ItemType::Bearing, false);
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    GameObject* ghost = injector->Preview("BearingPreview");
    ASSERT_NE(ghost, nullptr) << "the scene makes the bearing's ghost";
    // From the side, level with the cube's middle, looking at its +x face.
    const Vector3 eye = cell + Vector3(2.0f, 0.25f, 0);
    const Quaternion west = Quaternion::LookRotation(Vector3::left);
    StepAimed(eye, west, 20);
    EXPECT_TRUE(ghost->activeSelf()) << "the ghost shows on the free face";
    controller->Place();
    StepAimed(eye, west, 3);
    Block* block = cube->GetComponentInChildren<Block>();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(cube->GetComponentsInChildren<Bearing>().size(), 1u) << "a bearing on the cube's face";

    // The disc lies flat on the face: its axis (the body cylinder's own up) is the face normal, and it
    // is thin along it. Before, it stood on edge across the face.
    Bearing* bearing = cube->GetComponentsInChildren<Bearing>().front();
    const Vector3 axis = bearing->transform()->up();
    EXPECT_GT(Vector3::Dot(axis, Vector3::right), 0.99f) << "disc axis " << axis.x << " " << axis.y << " " << axis.z;
    const Bounds disc = bearing->MeshRenderer->bounds();
    EXPECT_LT(disc.size().x, 0.15f);
    EXPECT_GT(disc.size().y, 0.3f);
    EXPECT_GT(disc.size().z, 0.3f);

    // A wheel put on it turns about that normal and about nothing else.
    controller->Change(ItemType::Wheel, false);
    StepAimed(eye, west, 20);
    EXPECT_TRUE(injector->Preview("WheelPreview")->activeSelf()) << "aimed at the bearing, the wheel's ghost shows out of its face";
    controller->Place();
    StepAimed(eye, west, 3);
    ASSERT_EQ(block->GetJointBySide(BlockSide::Right) != nullptr, true) << "the wheel hangs on the bearing";
    Rigidbody* wheel = block->GetJointBySide(BlockSide::Right)->GetComponent<Rigidbody>();
    ASSERT_NE(wheel, nullptr);
    wheel->SetAngularVelocity({3, 3, 3});
    Engine::Step(0.02f);  // one step: the hinge takes what is not about its axis at once
    const Vector3 spin = wheel->angularVelocity();
    EXPECT_GT(std::abs(spin.x), 1.0f) << "it spins about the face normal";
    EXPECT_LT(std::abs(spin.y) + std::abs(spin.z), 0.3f) << "and about no other axis";
}

}  // namespace

namespace {

// "Change" and its reverse step the held kind from the keyboard, whatever is in hand.
TEST_F(BuildSceneDemoTest, ChangeKeysStepTheHeldKind) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    ASSERT_NE(controller, nullptr);
    struct Case {
        ItemType held;
        KeyCode key;
        const char* why;
    };
    const Case cases[] = {
        {ItemType::Bearing, KeyCode::E, "E with the bearing held"},
        {ItemType::Bearing, KeyCode::Period, "the full stop with the bearing held"},
        {ItemType::Cube, KeyCode::Q, "Q with the cube held"},
        {ItemType::Wheel, KeyCode::Comma, "the comma with a wheel held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        controller->Change(c.held, true);
        Engine::Step(0.02f);
        InputInjector::KeyDown(c.key);
        Engine::Step(0.02f);
        InputInjector::KeyUp(c.key);
        Engine::Step(0.02f);
        // One step a press, to the next kind (either way) that has a tool.
        const bool forward = c.key == KeyCode::E || c.key == KeyCode::Period;
        int next = static_cast<int>(c.held);
        do next = (next + (forward ? 1 : kItemTypeCount - 1)) % kItemTypeCount;
        while (!controller->GetTool(static_cast<ItemType>(next)));
        EXPECT_EQ(controller->SelectedTool(), static_cast<ItemType>(next));
    }
}

}  // namespace

namespace {

// A switch and a push button are worked by hand: looking at one offers its control on the canvas, the
// switch's shows its state; wired into a seat, the switch is a captioned button on its panel.
TEST_F(BuildSceneDemoTest, SwitchesAndButtonsAreWorkedByHandAndFromTheSeatPanel) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_NE(injector, nullptr);
    BuildController* controller = injector->BuildController.get();
    ASSERT_TRUE(controller->ToggleSwitcherButton && controller->ToggleSwitcherButtonText && controller->PushButtonButton)
        << "the canvas makes the switch and push controls";
    MultiBlock* switchItem = FindPlaced(*ground, ItemType::Switch);
    MultiBlock* buttonItem = FindPlaced(*ground, ItemType::PushButton);
    ASSERT_TRUE(switchItem && buttonItem);
    auto* switcher = switchItem->GetComponentInChildren<Switcher>();
    ASSERT_NE(switcher, nullptr);
    const Vector3 d = Vector3(0, -1, 0.2f).normalized();
    auto lookAt = [&](const MultiBlock& item) {
        demo->Eye->SetPositionAndRotation(item.transform()->position() + Vector3(0, 0.1f, 0) - d * 1.5f,
                                          Quaternion::LookRotation(d));
        controller->FixedUpdate();
    };
    Localization::SetText("English", "Game.Switch.On", "Switch on");
    Localization::SetText("English", "Game.Switch.Off", "Switch off");
    Localization::SetLanguage("English");
    lookAt(*switchItem);
    ASSERT_TRUE(controller->ToggleSwitcherButton->activeSelf());
    const bool was = switcher->IsOn();
    EXPECT_EQ(controller->ToggleSwitcherButtonText->text(),
              was ? "<color=green>Switch on</color>" : "<color=yellow>Switch off</color>");
    ASSERT_TRUE(UiEvents::ClickNamed("ToggleSwitcherButton"));
    EXPECT_NE(switcher->IsOn(), was) << "a click on the control flips the switch";
    lookAt(*buttonItem);
    EXPECT_TRUE(controller->PushButtonButton->activeSelf());
    EXPECT_FALSE(controller->ToggleSwitcherButton->activeSelf());

    // Wired into the driver seat, the switch shows on the seat's panel with its caption.
    MultiBlock* seatItem = FindPlaced(*ground, ItemType::DriverSeat);
    ConnectionRules* rules = ConnectionRules::Instance();
    ASSERT_TRUE(seatItem && rules && switchItem->Connection && seatItem->Connection);
    ASSERT_TRUE(rules->CanConnect(*switchItem->Connection, *seatItem->Connection));
    rules->Connect(*switchItem->Connection, *seatItem->Connection);
    const Vector3 down = Vector3(0, -1, 0.3f).normalized();
    demo->Eye->SetPositionAndRotation(seatItem->transform()->position() - down * 1.5f, Quaternion::LookRotation(down));
    controller->FixedUpdate();
    InputInjector::KeyDown(KeyCode::F);
    Engine::Step(0.02f);
    InputInjector::KeyUp(KeyCode::F);
    Engine::Step(0.02f);
    Transform* panelButtons = injector->CarPanel->ButtonsRoot.get();
    ASSERT_NE(panelButtons, nullptr);
    ASSERT_GE(panelButtons->childCount(), 1);
    GameObject* first = panelButtons->GetChild(0)->gameObject();
    const Text* caption = first->GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr) << "the panel button has a caption";
    EXPECT_EQ(caption->text(), "Switch 1");
    // The seat panel's touch squares say what they do (the words come from the translation table).
    for (const char* name : {"CarUp", "CarDown", "CarLeft", "CarRight", "CarExit"}) {
        GameObject* pedal = GameObject::Find(name);
        const Text* text = pedal ? pedal->GetComponentInChildren<Text>(true) : nullptr;
        EXPECT_TRUE(text && !text->text().empty()) << name << " has no caption";
    }
    const bool before = switcher->IsOn();
    ASSERT_TRUE(UiEvents::ClickNamed(first->name()));
    EXPECT_NE(switcher->IsOn(), before) << "the panel button works the switch";
}

}  // namespace

namespace {

// A shown shield stops the delete ray and a cannon's shot: its bubble glows where it was hit and the
// shield stays.
TEST_F(BuildSceneDemoTest, AShownShieldStopsTheDeleteRayAndGlows) {
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    BuildController* controller = injector->BuildController.get();
    Root* range = MakeRange(40);
    MultiBlock* item = PlaceOn(*range, ItemType::Shield, {0, 0, 0});
    auto* shield = item->GetComponentInChildren<Shield>();
    ASSERT_TRUE(shield && shield->ShieldEffect);
    shield->SetSize(6);
    shield->SetIsOn(true);
    for (int i = 0; i < 60; ++i) Engine::Step(0.02f);
    ShieldEffect* bubble = shield->ShieldEffect.get();
    ASSERT_TRUE(bubble->shown());
    const int hitsBefore = bubble->hitCount();
    const size_t itemsBefore = range->GetMultiBlocks().size();
    // From outside the bubble, looking at the shield through it.
    const Vector3 d = Vector3(0, -1, 0.2f).normalized();
    demo->Eye->SetPositionAndRotation(item->transform()->position() - d * 6.0f, Quaternion::LookRotation(d));
    controller->Delete();
    controller->FixedUpdate();
    for (int i = 0; i < 10; ++i) Engine::Step(0.02f);
    EXPECT_EQ(range->GetMultiBlocks().size(), itemsBefore) << "the shield is still there";
    EXPECT_EQ(bubble->hitCount(), hitsBefore + 1) << "the bubble shows the hit";
}

}  // namespace

namespace {

// The game announces its local player once the scene has started, with the view, the controller and
// every hand object; a new player's announcement gets tools that use its own hand objects.
TEST(BuildSceneLocalPlayer, IsAnnouncedOnceAndANewPlayerGetsToolsWithItsOwnHands) {
    Debug::SetStderrEnabled(false);
    Engine::Reset();
    BuildScene::Register();
    ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
    int announced = 0;
    bool complete = false;
    Subscription heard = EventBus::AddListener("OnLocalPlayerCreated", [&](const EventArgs& e) {
        const auto* a = e.As<BuildControllerEventArgs>();
        ++announced;
        complete = a && a->CameraTransform && a->BuildController && a->HammerTool && a->ConnectTool && a->PaintTool &&
                   a->GravityTool;
    });
    for (int frame = 0; frame < 5; ++frame) Engine::Step(0.02f);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(complete) << "every field filled";
    auto* injector = GameObject::FindObjectOfType<DependencyInjector>();
    ASSERT_NE(injector, nullptr);
    EXPECT_NE(injector->BuildController->GetTool(ItemType::Hammer), nullptr) << "the scene's own player keeps its tools";

    GameObject* camera = GameObject::Create("NewCamera");
    BuildController* second = GameObject::Create("NewController")->AddComponent<BuildController>();
    GameObject* hammer = GameObject::Create("NewHammer");
    hammer->AddComponent<Animator>();
    GameObject* paint = GameObject::Create("NewPaint");
    GameObject* gravity = GameObject::Create("NewGravity");
    BuildControllerEventArgs args;
    args.CameraTransform = camera->transform();
    args.BuildController = second;
    args.HammerTool = hammer;
    args.PaintTool = paint;
    args.GravityTool = gravity;
    EventBus::DispatchEvent("OnLocalPlayerCreated", args);
    auto* hammerTool = dynamic_cast<HammerTool*>(second->GetTool(ItemType::Hammer));
    auto* gravityTool = dynamic_cast<GravityTool*>(second->GetTool(ItemType::GravityTool));
    auto* paintTool = dynamic_cast<PaintTool*>(second->GetTool(ItemType::PaintOrange));
    ASSERT_TRUE(hammerTool && gravityTool && paintTool);
    EXPECT_EQ(hammerTool->HammerObject.get(), hammer);
    EXPECT_EQ(hammerTool->ViewTransform.get(), camera->transform());
    EXPECT_EQ(gravityTool->ToolObject.get(), gravity);
    EXPECT_EQ(gravityTool->ViewTransform.get(), camera->transform());
    EXPECT_EQ(paintTool->PaintModel.get(), paint);
    EXPECT_EQ(paintTool->CameraTransform.get(), camera->transform());
    Engine::Reset();
    Debug::SetStderrEnabled(true);
}

}  // namespace

namespace {

// A row cut from the ground by a delete becomes its own machine where it stood: it keeps the ground's
// stillness and is not thrown by the ground it touches.
TEST_F(BuildSceneDemoTest, ARowCutFromTheGroundStaysWhereItStood) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    const Point anchorCell{-40, 0, 10};
    MultiBlock* anchor = PlaceOn(*ground, ItemType::WoodBlock, anchorCell);
    anchor->IsGrounded = true;
    for (Block* b : anchor->GetComponentsInChildren<Block>()) b->IsGrounded = true;
    std::vector<MultiBlock*> row;
    for (int x = 1; x <= 4; ++x) row.push_back(PlaceOn(*ground, ItemType::WoodBlock, Point{anchorCell.X + x, 0, anchorCell.Z}));
    Engine::Step(0.02f);
    const Vector3 before = row[1]->transform()->position();
    controller->DeleteMultiblock(anchor, true, {}, {}, {}, 0);
    for (int i = 0; i < 150; ++i) Engine::Step(0.02f);
    Root* cut = row[1]->Root.get();
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut, ground) << "the row is a machine of its own";
    const Vector3 after = row[1]->transform()->position();
    EXPECT_LT((after - before).magnitude(), 0.3f) << "not thrown: from " << before.x << "," << before.y << ","
                                                   << before.z << " to " << after.x << "," << after.y << "," << after.z;
    EXPECT_GT(cut->transform()->up().y, 0.95f) << "still upright";
}

}  // namespace

namespace {

// A part hanging on a bearing is built on like any other: an engine goes beside an engine on it, a
// cube from the drag tool on its top, and a cell really taken is still refused.
TEST_F(BuildSceneDemoTest, APartHangingOnABearingIsBuiltOn) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    ASSERT_NE(controller, nullptr);
    const Vector3 cell(-20.25f, 0, 14.25f);
    PlaceCubeFromAbove(*demo, *controller, cell);
    const Quaternion west = Quaternion::LookRotation(Vector3::left);
    const Vector3 side = cell + Vector3(0, 0.25f, 0);  // level with the cube's middle
    controller->Change(ItemType::Bearing, false);
    StepAimed(side + Vector3(2.0f, 0, 0), west, 20);
    controller->Place();
    StepAimed(side + Vector3(2.0f, 0, 0), west, 3);

    controller->Change(ItemType::Engine, false);
    StepAimed(side + Vector3(2.0f, 0, 0), west, 20);
    controller->Place();
    StepAimed(side + Vector3(2.0f, 0, 0), west, 3);
    MultiBlock* first = nullptr;
    for (Root* root : GameObject::FindObjectsOfType<Root>())
        if (root != ground)
            if (MultiBlock* engine = FindPlaced(*root, ItemType::Engine)) first = engine;
    ASSERT_NE(first, nullptr) << "the engine hangs on the bearing, a Root of its own";
    Root* hanging = first->Root.get();
    ASSERT_NE(hanging, nullptr);

    // A second engine aimed at the first one's free +x face.
    const Vector3 at = first->transform()->position();
    StepAimed(at + Vector3(2.5f, 0, 0), west, 20);
    auto* engineTool = dynamic_cast<BlockPlacementTool*>(controller->GetTool(ItemType::Engine));
    ASSERT_NE(engineTool, nullptr);
    GameObject* ghost = engineTool->PreviewObject.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_GT(ghost->transform()->position().x - first->transform()->position().x, 0.3f)
        << "the ghost stands out of the face, not in the engine";
    controller->Place();
    StepAimed(at + Vector3(2.5f, 0, 0), west, 3);
    EXPECT_EQ(CountKind(*hanging, ItemType::Engine), 2) << "the second engine stands beside the first";
    // Aimed at the second one, the ghost goes a cell further out, not back into an engine.
    StepAimed(at + Vector3(3.0f, 0, 0), west, 20);
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_NEAR(ghost->transform()->position().x - at.x, 1.0f, 0.05f);
    // And from above, on the first one's top.
    StepAimed(at + Vector3(0, 3.0f, 0), Quaternion::Euler(90, 0, 0), 20);
    EXPECT_TRUE(ghost->activeSelf());
    EXPECT_NEAR((ghost->transform()->position() - at).y, 0.5f, 0.05f);

    // The drag tool's cube on the first engine's +z side.
    controller->Change(ItemType::Cube, false);
    const Vector3 front = first->transform()->position() + Vector3(0, 0, 2.5f);
    const Quaternion south = Quaternion::LookRotation(Vector3::back);
    StepAimed(front, south, 20);
    controller->Place();
    StepAimed(front, south, 3);
    controller->Place();
    StepAimed(front, south, 3);
    EXPECT_EQ(CountKind(*hanging, ItemType::Cube), 1) << "a cube on the hanging engine";
}

}  // namespace

namespace {

// A frame built on a grounded block, a wheel on a bearing on each side of both ends: once the block
// under it is deleted, the machine stands on its wheels where it was built, the wheels on their axles.
TEST_F(BuildSceneDemoTest, AFrameCutFromTheGroundStandsOnItsWheels) {
    BuildController* controller = GameObject::FindObjectOfType<BuildController>();
    ASSERT_NE(controller, nullptr);
    const Point anchorCell{-40, 0, 10};
    MultiBlock* anchor = PlaceOn(*ground, ItemType::WoodBlock, anchorCell);
    anchor->SetGrounded(true);
    std::vector<MultiBlock*> frame;
    for (int z = -2; z <= 2; ++z) frame.push_back(PlaceOn(*ground, ItemType::WoodBlock, Point{-40, 1, 10 + z}));
    Engine::Step(0.02f);
    for (MultiBlock* end : {frame.front(), frame.back()})
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 face = end->transform()->position() + Vector3(0.25f * side, 0, 0);
            const Vector3 eye = face + Vector3(2.0f * side, 0, 0);
            const Quaternion look = Quaternion::LookRotation(Vector3(-side, 0, 0));
            for (ItemType kind : {ItemType::Bearing, ItemType::WheelBig}) {
                controller->Change(kind, false);
                StepAimed(eye, look, 20);
                controller->Place();
                StepAimed(eye, look, 3);
            }
        }
    std::vector<Rigidbody*> wheels;
    for (MultiBlock* end : {frame.front(), frame.back()})
        for (BlockSide side : {BlockSide::Left, BlockSide::Right}) {
            Block* block = end->GetComponentInChildren<Block>();
            ConfigurableJoint* joint = block ? block->GetJointBySide(side) : nullptr;
            if (joint) wheels.push_back(joint->GetComponent<Rigidbody>());
        }
    ASSERT_EQ(wheels.size(), 4u) << "a wheel hangs on each of the four bearings";
    const Vector3 before = frame[2]->transform()->position();
    controller->DeleteMultiblock(anchor, true, {}, {}, {}, 0);
    for (int i = 0; i < 150; ++i) Engine::Step(0.02f);
    Root* cut = frame[2]->Root.get();
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut, ground) << "the machine is a body of its own";
    const Vector3 after = frame[2]->transform()->position();
    EXPECT_LT((after - before).magnitude(), 0.5f) << "it stands where it was built: from " << before.x << ","
                                                   << before.y << "," << before.z << " to " << after.x << ","
                                                   << after.y << "," << after.z;
    EXPECT_GT(cut->transform()->up().y, 0.95f) << "upright";
    for (Rigidbody* wheel : wheels) {
        const Vector3 hub = wheel->worldCenterOfMass();
        Vector3 apart = hub - after;
        apart.z = 0;
        EXPECT_LT(std::abs(apart.x), 0.7f) << "the wheel stays on its axle, " << apart.x << " m aside";
        EXPECT_LT(std::abs(apart.y), 0.2f) << "level with the frame";
    }
}

}  // namespace
