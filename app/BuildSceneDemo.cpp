/*
 * Sets up a demo build scene in two stages: a hover machine assembled directly in code on its own
 * root, then a list of items placed through the build controller as a player would do it. The
 * first stage runs to its end inside Start, while the second is a coroutine spread over many
 * physics steps. Both need the ground root from SaveManager. Once the list is done, gadgets on the
 * ground are linked, the player's tool and eye are handed back, and Done is raised after the final
 * count is stored.
 */
#include "app/BuildSceneDemo.h"

#include "blocks/connections/ConnectionRules.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/templates/ItemTemplates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "player/cameras/ViewEye.h"
#include "saves/SaveManager.h"

void BuildSceneDemo::Start() {
    BuildHoverMachine();
    StartCoroutine(PlaceAll());
}

// Without a ground root nothing is created and HoverMachine stays as it was.
void BuildSceneDemo::BuildHoverMachine() {
    Root* ground = SaveManager::Instance().GroundRoot.get();
    if (!ground) return;
    GameObject* object = GameObject::Create("object");
    auto* body = object->AddComponent<Rigidbody>();
    Root* root = object->AddComponent<Root>();
    root->Rigidbody = body;
    // The cell is in the ground's grid, so it goes to a local position first and then through the
    // ground's transform to world space.
    object->transform()->SetPosition(ground->transform()->TransformPoint(Root::LocalPositionFromPoint({-5, 2, 52})));
    RootEventArgs registered;
    registered.Root = root;
    EventBus::DispatchEvent("RegisterRoot", registered);
    NewRootCreatedEventArgs created;
    created.RootObject = object;
    EventBus::DispatchEvent("OnNewRootCreated", created);

    // Puts one item on the new root and returns it, or nullptr if the template has no MultiBlock
    // or the root refuses it. Callers must expect nullptr.
    auto place = [root](ItemType type, Point cell) -> MultiBlock* {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root->transform());
        MultiBlock* item = go ? go->GetComponent<MultiBlock>() : nullptr;
        if (!item) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        item->GUID = Guid::NewGuid();
        item->SetRoot(root);
        if (!root->PutAndRecalculateMass(*item, true)) return nullptr;
        // Registration comes only after the root has accepted the item, and each GUID is set
        // before the event that announces its owner.
        for (Connection* c : item->GetConnections()) {
            c->GUID = Guid::NewGuid();
            ConnectionEventArgs args;
            args.Connection = c;
            EventBus::DispatchEvent("RegisterConnection", args);
        }
        MultiBlockRefEventArgs args;
        args.MultiBlock = item;
        EventBus::DispatchEvent("RegisterMultiblock", args);
        return item;
    };
    // Nine wood blocks form a 3x3 deck at y = 1; the engines sit under its corners at y = 0 and
    // the switch above its centre at y = 2.
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) place(ItemType::WoodBlock, {x, 1, z});
    std::vector<MultiBlock*> engines;
    for (const Point corner : {Point{0, 0, 0}, Point{2, 0, 0}, Point{0, 0, 2}, Point{2, 0, 2}})
        if (MultiBlock* engine = place(ItemType::HoverEngine, corner)) engines.push_back(engine);
    MultiBlock* switchItem = place(ItemType::Switch, {1, 2, 1});
    ConnectionRules* rules = ConnectionRules::Instance();
    if (switchItem && switchItem->Connection && rules)
        for (MultiBlock* engine : engines)
            if (engine->Connection && rules->CanConnect(*switchItem->Connection, *engine->Connection))
                rules->Connect(*switchItem->Connection, *engine->Connection);
    // Switched on only after the engines are linked.
    if (Switcher* s = switchItem ? switchItem->GetComponent<Switcher>() : nullptr) s->SetIsOn(true);
    HoverMachine = root;
}

void BuildSceneDemo::WireGadgets() {
    Root* ground = SaveManager::Instance().GroundRoot.get();
    ConnectionRules* rules = ConnectionRules::Instance();
    if (!ground || !rules) return;
    // Returns the first match on the ground root, so both Switch links below start from the same
    // switch.
    auto find = [ground](ItemType type) -> MultiBlock* {
        for (MultiBlock* item : ground->GetMultiBlocks())
            if (item && item->ItemType == type) return item;
        return nullptr;
    };
    // The switch lights the lamp and raises the shield, the button speaks, the camera films for the TV:
    // each waits for the player to press or look.
    const std::pair<ItemType, ItemType> links[] = {
        {ItemType::Switch, ItemType::FlashLights},
        {ItemType::Switch, ItemType::Shield},
        {ItemType::PushButton, ItemType::SpeechBlock},
        {ItemType::Camera, ItemType::TV},
    };
    for (const auto& [from, to] : links) {
        MultiBlock* a = find(from);
        MultiBlock* b = find(to);
        // A missing item or connection skips just this pair; the others are still tried.
        if (!a || !b || !a->Connection || !b->Connection) continue;
        if (rules->CanConnect(*a->Connection, *b->Connection)) rules->Connect(*a->Connection, *b->Connection);
    }
}

Routine BuildSceneDemo::PlaceAll() {
    int placed = 0;
    Subscription counter = EventBus::AddListener("MultiblockCreated", [&placed](const EventArgs&) { ++placed; }, this);
    // The demo borrows the player's hand: what the quick-access bar put there comes back at the end.
    const ItemType held = BuildController ? BuildController->SelectedTool() : ItemType::Nothing;
    const std::string heldData = BuildController ? BuildController->ItemData : std::string();
    // The demo aims the eye itself while it builds; the view takes it back at the end.
    ViewEye* follower = Eye ? Eye->gameObject()->GetComponent<ViewEye>() : nullptr;
    if (follower) follower->SetEnabled(false);
    for (const BuildScene::DemoItem& demo : BuildScene::DemoList()) {
        ::BuildController* controller = BuildController.get();
        Transform* eye = Eye.get();
        Root* ground = SaveManager::Instance().GroundRoot.get();
        // Fetched anew for each item, because any of these may have gone during the waits of the
        // previous one.
        if (!controller || !eye || !ground) break;
        controller->Change(demo.Type, true);
        co_await WaitForSeconds{0.15f};  // tools refuse a tap right after they are taken

        // Aim from above and slightly behind at the cell's top (the ground, or the item under it).
        const Vector3 centre = ground->transform()->TransformPoint(Root::LocalPositionFromPoint(demo.Cell));
        RaycastHit hit;
        // The ray starts 50 above the cell and reaches 50 below it; with no hit the top is taken
        // as height 0.
        const float top = Physics::Raycast(centre + Vector3::up * 50.0f, Vector3::down, hit, 100.0f) ? hit.point.y : 0.0f;
        const Vector3 direction = Vector3(0, -1, 0.2f).normalized();
        const Vector3 target{centre.x, top, centre.z};
        // Normalized, the direction is about (0, -0.98, 0.20), so the eye ends up some 1.96 above
        // the target and 0.39 behind it in z, looking straight at it.
        eye->SetPositionAndRotation(target - direction * 2.0f, Quaternion::LookRotation(direction));
        co_await WaitForFixedUpdate{};
        co_await WaitForFixedUpdate{};
        // The controller may have been destroyed during the waits. Leaving the loop still runs the
        // wiring and restoring below.
        if (!BuildController) break;
        BuildController->Place();
        co_await WaitForFixedUpdate{};
        co_await WaitForFixedUpdate{};
    }
    WireGadgets();
    if (::BuildController* controller = BuildController.get()) {
        controller->ItemData = heldData;
        controller->Change(held, true);
    }
    // Looked up again instead of reusing follower, since the eye may be gone after so many waits.
    if (ViewEye* f = Eye ? Eye->gameObject()->GetComponent<ViewEye>() : nullptr) f->SetEnabled(true);
    // Stored before Done, so whoever sees Done set reads the final count.
    Placed = placed;
    Done = true;
    Debug::Log("BuildScene demo: " + std::to_string(placed) + " items placed");
}
