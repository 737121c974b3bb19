/*
 * Checks what a player is shown before and after acting in the build scene: placement ghosts, held
 * tools, link lines, popups and blueprints. The tests run on one shared fixture, which supplies
 * the injector, the demo, the build controller and helpers that aim the eye, click buttons by name
 * and lift the hover machine. A typical test aims, steps the engine, acts through the controller
 * or a button, steps again and then reads scene objects back. The steps between matter, because
 * much of the state under test is brought up to date by running frames. The first two tests
 * instead measure renderer bounds straight after switching objects on.
 */
#include <gtest/gtest.h>

#include "tests/app/BuildSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <btBulletDynamicsCommon.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "app/DependencyInjector.h"
#include "blocks/connections/ConnectTool.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/connections/Connection.h"
#include "core/preview/Preview.h"
#include "core/templates/ItemTemplates.h"
#include "core/tools/GravityTool.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/input/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "player/ConnectionHandTool.h"
#include "saves/SaveManager.h"

namespace {

// What the player sees of a click before making it.
using BuildSceneViews = BuildSceneFixture;

// The drawn meshes of an object tree, with the box around them, skipping connection markers.
struct Look {
    // A multiset keeps duplicates, so an item that draws the same mesh twice differs from a ghost
    // that draws it once. Meshes are compared by address, which means a ghost has to share the
    // item's mesh rather than hold an equal copy.
    std::multiset<const Mesh*> meshes;
    // Left at its default when nothing is drawn, so it means something only if meshes is not
    // empty.
    Bounds box;
};
// Gathers the renderers below the object that are enabled, are not on a connection and have a
// mesh, then joins their bounds into one box. The caller switches a ghost on before measuring it
// and must already have placed it, since the box is compared by position as well as size.
Look LookOf(const GameObject& go) {
    Look look;
    bool first = true;
    for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || r->GetComponent<Connection>()) continue;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        look.meshes.insert(filter->sharedMesh().get());
        const Bounds b = r->bounds();
        // The first renderer's bounds replace the default box instead of growing it. Otherwise the
        // default box would stay part of the union and pull the result away from an object that
        // stands at a height of 60.
        if (first) look.box = b;
        look.box.Encapsulate(b.min());
        look.box.Encapsulate(b.max());
        first = false;
    }
    return look;
}

// Each kind's ghost, shown where an item of that kind stands, draws the item's own meshes over the
// same space, and no two kinds of different shape share one look.
TEST_F(BuildSceneViews, EachGhostLooksLikeTheItemItPlaces) {
    // Several rows can name the same preview. The insert reports true just the first time, so the
    // first row with a given preview supplies the template it is compared with.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> ghosts{{"BearingPreview", std::string(ItemTemplates::kBearingPath)}};
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows())
        if (!row.PreviewField.empty() && row.PreviewField != "NoDragPreview" && seen.insert(std::string(row.PreviewField)).second)
            ghosts.emplace_back(row.PreviewField, ItemRegistrationTable::TemplatePath(row.Type));
    std::vector<std::multiset<const Mesh*>> looks;
    const Vector3 at(0, 60, 0);
    // A quarter turn swaps the x and z extents: a 2 by 1 by 1 shape gets a box of 1 by 1 by 2. A
    // ghost whose meshes are turned differently from the item's is therefore caught by the size
    // check.
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    for (const auto& [field, templatePath] : ghosts) {
        SCOPED_TRACE(field);
        GameObject* ghost = injector->Preview(field);
        ASSERT_NE(ghost, nullptr);
        EXPECT_FALSE(ghost->activeSelf()) << "hidden until a tool shows it";
        GameObject* item = Instantiate(templatePath, nullptr, at, turn);
        ASSERT_NE(item, nullptr);
        ghost->transform()->SetPositionAndRotation(at, turn);
        ghost->SetActive(true);
        const Look shown = LookOf(*ghost), placed = LookOf(*item);
        // Both objects are put away before the skip below, so a skipped kind leaves neither a
        // visible ghost nor a stray item at the shared spot. The two looks are already copied out
        // by then.
        ghost->SetActive(false);
        DestroyImmediate(item);
        if (placed.meshes.empty()) continue;  // a mod kind's placeholder is its mod's to replace
        EXPECT_EQ(shown.meshes, placed.meshes);
        EXPECT_LT((shown.box.center - placed.box.center).magnitude(), 1e-3f);
        EXPECT_LT((shown.box.size() - placed.box.size()).magnitude(), 1e-3f);
        EXPECT_TRUE(ghost->GetComponentsInChildren<Connection>(true).empty()) << "no connection points";
        const auto* preview = ghost->GetComponent<Preview>();
        ASSERT_NE(preview, nullptr);
        // Inactive renderers are counted too, so a part that is hidden at the moment must also be
        // in the preview's list.
        EXPECT_EQ(preview->Renderers.size(), ghost->GetComponentsInChildren<MeshRenderer>(true).size()) << "all tinted";
        looks.push_back(shown.meshes);
    }
    // More than half the looks must be distinct, which leaves room for kinds that share a shape.
    // With 10 looks the bound is 5, so at least 6 must differ. An empty list fails as well,
    // because 0 is not greater than 0.
    EXPECT_GT(std::set<std::multiset<const Mesh*>>(looks.begin(), looks.end()).size(), looks.size() / 2)
        << "kinds look different";
}

// Each tool held in hand, seen by the first-person camera, lies below and right of the screen's
// centre and partly inside the view: the aim mark and what it points at stay clear.
TEST_F(BuildSceneViews, HeldToolsSitBelowAndRightOfTheAimPoint) {
    Camera* view = Camera::main();
    ASSERT_NE(view, nullptr);
    Transform* eye = demo->Eye.get();
    const float tanHalf = std::tan(view->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A fixed aspect keeps the result independent of the size the test's screen happens to have.
    const float aspect = 16.0f / 9.0f;
    for (const Ref<GameObject>* held : {&injector->HammerTool, &injector->GravityTool, &injector->ConnectionTool,
                                        &injector->PaintModel, &injector->PotatoGunHand}) {
        GameObject* tool = held->get();
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->name());
        tool->SetActive(true);
        // These track the smallest x and the highest y over the corners, which are the sides of
        // the tool nearest the aim mark. The two may come from different corners.
        float nearestX = 1e9f, nearestY = -1e9f;
        int corners = 0;
        for (MeshRenderer* r : tool->GetComponentsInChildren<MeshRenderer>()) {
            const Bounds b = r->bounds();
            // The low three bits of i choose minimum or maximum for x, y and z. For example, i = 5
            // has bits 0 and 2 set and gives max x, min y, max z.
            for (int i = 0; i < 8; ++i) {
                const Vector3 world(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                    i & 4 ? b.max().z : b.min().z);
                const Vector3 local = eye->InverseTransformPoint(world);
                // Besides being a requirement on the tool, this keeps the divisor below from being
                // zero or negative.
                ASSERT_GT(local.z, view->nearClipPlane) << "in front of the near plane";
                // Perspective projection to units where the screen's edge is 1. With a 60 degree
                // field of view tanHalf is about 0.577, so a corner at x = 0.5, z = 1 lands at 0.5
                // / (0.577 * 1.778), about 0.49.
                const float x = local.x / (local.z * tanHalf * aspect), y = local.y / (local.z * tanHalf);
                nearestX = std::min(nearestX, x);
                nearestY = std::max(nearestY, y);
                ++corners;
            }
        }
        tool->SetActive(false);
        // With no corners the start values would remain, and those pass two of the four checks
        // below, so an invisible tool is reported here by its real cause.
        ASSERT_GT(corners, 0);
        // Screen units from the centre: 1 is the edge.
        EXPECT_GT(nearestX, 0.1f) << "right of the aim mark";
        EXPECT_LT(nearestY, -0.1f) << "below it";
        // Bounds the innermost corner only, so the rest of the tool may run off the edge of the
        // screen.
        EXPECT_LT(nearestX, 0.8f) << "in sight";
        EXPECT_GT(nearestY, -0.6f) << "above the quick-access bar";
    }
}

// The connect tool picks a point hidden behind a neighbouring item by looking at it, draws it over
// the view, and shows the line from the selected point to the aim.
TEST_F(BuildSceneViews, TheConnectToolPicksAPointBehindAnItemAndDrawsItsLine) {
    GameObject* range = GameObject::Create("Range");
    range->transform()->SetPosition({0, 40, 0});
    range->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Root* root = range->AddComponent<Root>();
    root->Rigidbody = range->GetComponent<Rigidbody>();
    // Puts a new item on the root's grid. The item is positioned and told its root before the root
    // takes it in, and a refused placement is recorded as a failure.
    auto place = [&](ItemType type, Point at) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        auto* item = go->GetComponent<MultiBlock>();
        item->SetRoot(root);
        EXPECT_TRUE(root->PutAndRecalculateMass(*item, false));
        return item;
    };
    MultiBlock* lamp = place(ItemType::Pixel, {0, 0, 4});
    // A wall between the eye and the lamp's point, two cells high.
    place(ItemType::Engine, {0, 0, 2});
    place(ItemType::Engine, {0, 1, 2});
    Engine::Step(0.02f);
    Connection* point = lamp->Connection.get();
    ASSERT_NE(point, nullptr);
    const Vector3 eyeAt = point->transform()->position() + Vector3(0, 0, -3);
    // Proves that the wall really stands in the way. Without this check the hover test below would
    // also pass if the engines missed the line of sight.
    RaycastHit blocked;
    ASSERT_TRUE(Physics::Raycast(eyeAt, Vector3::forward, blocked, 8.0f));
    ASSERT_NE(blocked.gameObject(), point->gameObject()) << "the point is hidden from a plain ray";

    controller->Change(ItemType::ConnectionTool, false);
    auto* hand = dynamic_cast<ConnectionHandTool*>(controller->GetTool(ItemType::ConnectionTool));
    ASSERT_NE(hand, nullptr);
    ConnectTool& connect = *hand->Connector;
    StepAimed(eyeAt, Quaternion::LookRotation(point->transform()->position() - eyeAt), 5);
    EXPECT_EQ(connect.HoveredConnection.get(), point) << "seen through the engines";
    ASSERT_TRUE(injector->ConnectionToolModeCamera);
    EXPECT_TRUE(injector->ConnectionToolModeCamera->activeSelf()) << "the points are drawn over the view";

    LineRenderer* line = connect.PreviewLine.get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->enabled());
    controller->Place();
    StepAimed(eyeAt, Quaternion::LookRotation(point->transform()->position() - eyeAt), 3);
    ASSERT_TRUE(connect.IsSelecting);
    EXPECT_TRUE(line->enabled());
    // Looking straight up leaves the point, so the line's free end has to follow the view
    // direction: one unit along (0, 1, 0) from the eye, while its first end stays on the selected
    // point.
    StepAimed(eyeAt, Quaternion::LookRotation(Vector3(0, 1, 0)), 3);
    EXPECT_LT((line->GetPosition(0) - point->transform()->position()).magnitude(), 1e-3f);
    EXPECT_LT((line->GetPosition(1) - (eyeAt + Vector3(0, 1, 0))).magnitude(), 1e-2f) << "a unit ahead of the eye";

    controller->Change(ItemType::Nothing, false);
    Engine::Step(0.02f);
    EXPECT_FALSE(injector->ConnectionToolModeCamera->activeSelf());
}

// The lifted hover machine of the demo rises with its signal links: each line's ends stay on the
// machine's points, not where the machine stood, with the gravity tool in hand.
TEST_F(BuildSceneViews, ALiftedMachineTakesItsLinkLinesWithIt) {
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    std::vector<Connection*> linked;
    for (Connection* point : machine->gameObject()->GetComponentsInChildren<Connection>())
        if (!point->OutgoingConnections.empty() || !point->IncomingConnections.empty()) linked.push_back(point);
    ASSERT_FALSE(linked.empty()) << "the hover machine has linked points";
    const Vector3 before = linked[0]->transform()->position();
    LiftHoverMachine(80);
    ASSERT_TRUE(GravityTool::Instance() && GravityTool::Instance()->IsLifting());
    // Shows that the machine moved far enough to matter. Had it stayed put, lines left at the old
    // place would pass the checks below.
    ASSERT_GT(linked[0]->transform()->position().y, before.y + 0.5f) << "the machine rose";
    for (Connection* point : linked) {
        const Vector3 at = point->transform()->position();
        for (const auto& e : point->OutgoingConnections)
            EXPECT_LT((e.LineRenderer->GetPosition(0) - at).magnitude(), 1e-3f) << "a link's source end";
        for (const auto& e : point->IncomingConnections)
            EXPECT_LT((e.LineRenderer->GetPosition(1) - at).magnitude(), 1e-3f) << "a link's target end";
    }
}

// The lifted hover machine of the demo: the panel's delete button opens the popup, Cancel keeps the
// machine, and only the popup's Delete deletes it.
TEST_F(BuildSceneViews, DeletingALiftedMachineAsksFirst) {
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    // The Ref tests false once the object is destroyed, which is how deletion is observed. The raw
    // machine pointer must not be used after that.
    Ref<GameObject> machineObject(machine->gameObject());
    const auto [eyeAt, look] = LiftHoverMachine(3);
    ASSERT_TRUE(GravityTool::Instance() && GravityTool::Instance()->IsLifting());
    GameObject* popup = GameObject::Find("GravityToolDeletePopup");
    EXPECT_EQ(popup, nullptr) << "no popup before the button";

    Click("GravityToolDeleteButton");
    popup = GameObject::Find("GravityToolDeletePopup");
    ASSERT_NE(popup, nullptr);
    Click("GravityToolDeleteCancel");
    StepAimed(eyeAt, look, 2);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(machineObject) << "Cancel keeps it";
    EXPECT_TRUE(GravityTool::Instance()->IsLifting());

    // Goes through the button again, as Cancel closed the popup; the machine is still held, so
    // this starts from the same state as the first round.
    Click("GravityToolDeleteButton");
    Click("GravityToolDeleteConfirm");
    StepAimed(eyeAt, look, 2);
    EXPECT_FALSE(machineObject) << "deleted";
    EXPECT_FALSE(GravityTool::Instance()->IsLifting());
    EXPECT_FALSE(injector->GravityToolGUI->activeSelf()) << "the panel goes with it";
}

// The lifted hover machine saved from the gravity tool's panel as a blueprint, then placed again
// from the build canvas's browser: the new copy is what the gravity tool holds.
TEST_F(BuildSceneViews, ALiftedMachineSavedAsABlueprintIsPlacedFromTheBrowser) {
    // The process id keeps test processes running side by side out of each other's folder. Ids are
    // reused, so leftovers under the same name are removed first and the file count below starts
    // from zero.
    const auto dir = std::filesystem::temp_directory_path() / ("brickmor-views-blueprint-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    const int screenW = Screen::width(), screenH = Screen::height();
    Screen::SetSize(160, 120);
    Root* machine = demo->HoverMachine.get();
    ASSERT_NE(machine, nullptr);
    const auto [eyeAt, look] = LiftHoverMachine(3);
    ASSERT_TRUE(GravityTool::Instance()->IsLifting());

    Click("SaveBlueprintButton");
    GameObject::Find("BlueprintNameField")->GetComponent<InputField>()->SetText("Hover");
    Click("SaveBlueprintConfirm");
    StepAimed(eyeAt, look, 10);
    const auto pictures = SaveManager::ListBlueprintFiles();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(std::filesystem::path(pictures[0]).filename(), "hover_blueprint.png");
    controller->Place();  // dropped
    StepAimed(eyeAt, look, 2);
    // The loop further down waits for lifting to begin. If the first machine were still held, that
    // loop would end at once and the copy would not have been waited for.
    ASSERT_FALSE(GravityTool::Instance()->IsLifting());

    Click("BlueprintsButton");
    StepAimed(eyeAt, look, 2);
    Click("BlueprintRow0");
    Click("LoadBlueprintButton");
    EXPECT_EQ(GameObject::Find("LoadBlueprintPopup"), nullptr) << "the browser closes";
    // The copy is not expected to be in hand right after the click, so frames are run until it is,
    // with 400 rounds as the limit that turns a hang into a failure.
    for (int i = 0; i < 400 && !GravityTool::Instance()->IsLifting(); ++i) StepAimed(eyeAt, look, 1);
    ASSERT_TRUE(GravityTool::Instance()->IsLifting()) << "the placed copy is held";
    const Rigidbody* held = GravityTool::Instance()->LiftedBodies[0].first.get();
    EXPECT_NE(held, machine->Rigidbody.get()) << "a new machine, not the one saved";

    PlayerPrefs::Unload();  // its folder goes
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
    Screen::SetSize(screenW, screenH);
}

}  // namespace
