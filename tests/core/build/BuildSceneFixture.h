#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/DependencyInjector.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "core/components/TerrainRootProxy.h"
#include "core/inventory/QuickAccessSlots.h"
#include "core/preview/Preview.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

// A small build scene: flat ground (a 20 x 1 x 20 box whose top is y = 0) with its Root, a camera,
// a build controller and the scene composition, and one-cell box templates for a few kinds.
class BuildSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        DependencyInjector::InstallHooks();
        Debug::SetStderrEnabled(false);
        EventBus::Instance();
        GameObject::Create("Registry")->AddComponent<MultiblocksManager>();

        GameObject* ground = GameObject::Create("Ground");
        ground->SetTag("Terrain");
        groundRoot = ground->AddComponent<Root>();
        GameObject* box = GameObject::Create("GroundBox", ground->transform());
        box->SetTag("Terrain");
        box->transform()->SetLocalPosition({0, -0.5f, 0});
        box->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        box->AddComponent<TerrainRootProxy>()->Root = ground;

        camera = GameObject::Create("Camera")->transform();
        for (ItemType type : {ItemType::Wheel, ItemType::Engine, ItemType::DriverSeat}) RegisterBoxTemplate(type);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    // A one-cell item of `type` with a box collider on the item object.
    void RegisterBoxTemplate(ItemType type) {
        Resources::Register(ItemRegistrationTable::TemplatePath(type), [type] {
            GameObject* go = GameObject::Create(std::string(ItemTypeName(type)));
            auto* item = go->AddComponent<MultiBlock>();
            item->ItemType = type;
            go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            GameObject* cell = GameObject::Create("Cell", go->transform());
            item->Blocks.emplace_back(cell->AddComponent<Block>());
            return go;
        });
    }

    // The composition with a controller, built the way the scene sets fields before it wakes.
    void MakeComposition() {
        GameObject* holder = GameObject::Create("DependencyInjector");
        holder->SetActive(false);
        GameObject* controllerObject = GameObject::Create("BuildController");
        controller = controllerObject->AddComponent<BuildController>();
        controller->PointOfViewTransform = camera;
        for (const char* field : {"WheelPreview", "EnginePreview", "SeatPreview"}) {
            GameObject* ghost = GameObject::Create(field);
            ghost->AddComponent<Preview>();
            ghost->SetActive(false);
            ghosts.push_back(ghost);
        }
        injector = holder->AddComponent<DependencyInjector>();
        injector->BuildController = controller;
        injector->Camera = camera;
        for (GameObject* ghost : ghosts) injector->Previews[ghost->name()] = ghost;
        holder->SetActive(true);
    }

    // Points the camera so that its ray meets `point` from 2 units back along `direction`.
    void Aim(const Vector3& point, const Vector3& direction = {0, -1, 0.2f}) {
        const Vector3 d = direction.normalized();
        camera->SetPositionAndRotation(point - d * 2.0f, Quaternion::LookRotation(d));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }

    Root* groundRoot = nullptr;
    Transform* camera = nullptr;
    BuildController* controller = nullptr;
    DependencyInjector* injector = nullptr;
    std::vector<GameObject*> ghosts;
    std::vector<std::string> toolLog;  // outlives the scene: tools are called while it is torn down
};
