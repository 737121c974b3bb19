#include "app/BuildSceneDemo.h"

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "saves/SaveManager.h"

void BuildSceneDemo::Start() { StartCoroutine(PlaceAll()); }

void BuildSceneDemo::LateUpdate() {
    if (!Done) return;
    Transform* eye = Eye.get();
    const Camera* view = Camera::main();
    if (eye && view) eye->SetPositionAndRotation(view->transform()->position(), view->transform()->rotation());
}

Routine BuildSceneDemo::PlaceAll() {
    int placed = 0;
    Subscription counter = EventBus::AddListener("MultiblockCreated", [&placed](const EventArgs&) { ++placed; }, this);
    for (const BuildScene::DemoItem& demo : BuildScene::DemoList()) {
        ::BuildController* controller = BuildController.get();
        Transform* eye = Eye.get();
        Root* ground = SaveManager::Instance().GroundRoot.get();
        if (!controller || !eye || !ground) break;
        controller->Change(demo.Type, true);
        co_await WaitForSeconds{0.15f};  // tools refuse a tap right after they are taken

        // Aim from above and slightly behind at the cell's top (the ground, or the item under it).
        const Vector3 centre = ground->transform()->TransformPoint(Root::LocalPositionFromPoint(demo.Cell));
        RaycastHit hit;
        const float top = Physics::Raycast(centre + Vector3::up * 50.0f, Vector3::down, hit, 100.0f) ? hit.point.y : 0.0f;
        const Vector3 direction = Vector3(0, -1, 0.2f).normalized();
        const Vector3 target{centre.x, top, centre.z};
        eye->SetPositionAndRotation(target - direction * 2.0f, Quaternion::LookRotation(direction));
        co_await WaitForFixedUpdate{};
        co_await WaitForFixedUpdate{};
        if (!BuildController) break;
        BuildController->Place();
        co_await WaitForFixedUpdate{};
        co_await WaitForFixedUpdate{};
    }
    Placed = placed;
    Done = true;
    Debug::Log("BuildScene demo: " + std::to_string(placed) + " items placed");
}
