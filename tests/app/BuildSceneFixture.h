#pragma once

#include <gtest/gtest.h>

#include "app/BuildScene.h"
#include "app/BuildSceneDemo.h"
#include "app/DependencyInjector.h"
#include "core/Root.h"
#include "core/build/BuildController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

// Frames with the eye every tool aims from held at a pose: the player's view is steered by the
// character, and the eye follows it again at each frame's end.
inline void StepAimed(BuildSceneDemo& demo, const Vector3& position, const Quaternion& rotation, int frames) {
    for (int i = 0; i < frames; ++i) {
        demo.Eye->SetPositionAndRotation(position, rotation);
        Engine::Step(0.02f);
    }
}

// The build scene as the program builds it, its demo run to the end.
class BuildSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        BuildScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        demo = GameObject::FindObjectOfType<BuildSceneDemo>();
        ASSERT_NE(demo, nullptr);
        for (int frame = 0; frame < 600 && !demo->Done; ++frame) Engine::Step(0.02f);
        ASSERT_TRUE(demo->Done);
        injector = GameObject::FindObjectOfType<DependencyInjector>();
        controller = injector->BuildController.get();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    struct Aim {
        Vector3 eyeAt;
        Quaternion look;
    };
    void StepAimed(const Vector3& position, const Quaternion& rotation, int frames) {
        ::StepAimed(*demo, position, rotation, frames);
    }
    void StepAimed(const Aim& aim, int frames) { StepAimed(aim.eyeAt, aim.look, frames); }
    // From a metre above and four in front of the demo's hover machine, at its centre of mass.
    Aim AimAtHoverMachine() const {
        const Vector3 target = demo->HoverMachine->Rigidbody->worldCenterOfMass();
        const Vector3 eyeAt = target + Vector3(0, 1.0f, -4);
        return {eyeAt, Quaternion::LookRotation(target - eyeAt)};
    }
    // The gravity tool taken and tapped at the hover machine, then `frames` more frames.
    Aim LiftHoverMachine(int frames) {
        controller->Change(ItemType::GravityTool, false);
        const Aim aim = AimAtHoverMachine();
        StepAimed(aim, 2);
        controller->Place();
        StepAimed(aim, frames);
        return aim;
    }
    static void Click(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<Button>()->onClick.Invoke();
    }

    BuildSceneDemo* demo = nullptr;
    DependencyInjector* injector = nullptr;
    BuildController* controller = nullptr;
};
