#pragma once

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/SaveManager.h"
#include "tutorial/TutorialLists.h"
#include "tutorial/TutorialMachine.h"
#include "tutorial/TutorialTrigger.h"

// Writes down what the steps ask of the machine; like the machine, a move exits the running trigger.
class RecordingMachine final : public TutorialMachine {
public:
    std::vector<std::string> calls;
    TutorialTrigger* running = nullptr;
    void NextStepTriggered() override { Moved("next"); }
    void PreviousStepTriggered(int count) override { Moved("back " + std::to_string(count)); }
    void Moved(std::string call) {
        calls.push_back(std::move(call));
        if (TutorialTrigger* t = std::exchange(running, nullptr)) t->Exit();
    }
    void SuccessSound() override { calls.push_back("sound"); }
};

// A fresh scene with a ground Root that is moved and turned, so tests see the Root's own grid.
class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        ground = MakeRoot("Ground");
        ground->transform()->SetPositionAndRotation({3, 1, -2}, Quaternion::Euler({0, 90, 0}));
        SaveManager::Instance().GroundRoot = ground;
    }
    void TearDown() override {
        SaveManager::Instance().GroundRoot = nullptr;
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    Root* MakeRoot(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Rigidbody>();
        return go->AddComponent<Root>();
    }

    // One item with its first block at `cell` and a collider a view ray can hit.
    MultiBlock* MakeItem(Root* root, Point cell) {
        GameObject* go = GameObject::Create("Item", root->transform());
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(cell));
        auto* item = go->AddComponent<MultiBlock>();
        item->Blocks.emplace_back(go->AddComponent<Block>());
        item->SetRoot(root);
        item->Blocks[0]->PointInRoot = cell;
        go->AddComponent<BoxCollider>();
        return item;
    }
    static RaycastHit HitOn(MultiBlock* item) {
        RaycastHit hit;
        hit.collider_ = item->GetComponent<Collider>();
        return hit;
    }

    // The world point of a local point of a Root.
    static Vector3 World(const Root* root, const Vector3& local) { return root->transform()->TransformPoint(local); }

    std::vector<std::string>& calls() { return machine.calls; }

    RecordingMachine machine;
    TutorialLists lists;
    Root* ground = nullptr;
};
