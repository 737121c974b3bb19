#pragma once

#include "SignalScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "blocks/BlockDevices.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/templates/ItemTemplates.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// A SignalScene whose items come from the real templates (devices attached by BlockDevices), on a
// Root with a real Bullet body; the physics runs at a fixed step of kStep.
class DeviceScene : public SignalScene {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        SignalScene::SetUp();
        Time::SetFixedDeltaTime(kStep);
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
    }
    void TearDown() override {
        BlockDevices::UnregisterAll();
        SignalScene::TearDown();
    }

    // A Root at `position` with a body of its own (no gravity unless asked).
    static Root* MakeRoot(const Vector3& position = {}, bool gravity = false, bool kinematic = false) {
        GameObject* go = GameObject::Create("Root");
        go->transform()->SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        body->SetIsKinematic(kinematic);
        auto* root = go->AddComponent<Root>();
        root->Rigidbody = body;
        return root;
    }

    // An instance of the kind's template in the Root's cell, put into its grid.
    static GameObject* Place(Root& root, ItemType type, Point at = {}, const Quaternion& rotation = Quaternion::identity) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root.transform());
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        go->transform()->SetLocalRotation(rotation);
        if (auto* item = go->GetComponent<MultiBlock>()) {
            item->SetRoot(&root);
            EXPECT_TRUE(root.PutAndRecalculateMass(*item, false));
        }
        return go;
    }

    // A static box whose top face is at height `top`.
    static GameObject* Slab(float top, const Vector3& size = {20, 1, 20}, const Vector3& at = {}) {
        GameObject* go = GameObject::Create("Slab");
        go->transform()->SetPosition({at.x, top - size.y * 0.5f, at.z});
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }

    template <class T>
    static T* DeviceOf(GameObject& go) {
        return go.GetComponentInChildren<T>(true);
    }

    // A key pressed for one frame.
    static void Tap(KeyCode key) {
        InputInjector::KeyDown(key);
        Engine::Step(kStep);
        InputInjector::KeyUp(key);
        Engine::Step(kStep);
    }

    // A popup window with its dimming background and one slider of range lo..hi.
    template <class Popup>
    static Popup* MakePopup(float lo, float hi, bool whole) {
        GameObject* window = GameObject::Create("Popup");
        window->SetActive(false);
        auto* popup = window->AddComponent<Popup>();
        popup->DarkBack = GameObject::Create("DarkBack");
        popup->DarkBack->SetActive(false);
        auto* slider = GameObject::Create("Slider", window->transform())->AddComponent<Slider>();
        slider->SetMinValue(lo);
        slider->SetMaxValue(hi);
        slider->SetWholeNumbers(whole);
        popup->Slider = slider;
        return popup;
    }
    static Text* MakeText(GameObject& parent) {
        return GameObject::Create("Text", parent.transform())->AddComponent<Text>();
    }
};
