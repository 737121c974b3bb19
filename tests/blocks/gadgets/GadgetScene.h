#pragma once

#include "../SignalScene.h"

#include <string>
#include <vector>

#include "blocks/BlockDevices.h"
#include "blocks/effects/EffectsPool.h"
#include "blocks/guns/PotatoPool.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/templates/ItemTemplates.h"
#include "core/world/SoundsManager.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// A signal scene with the real item templates and their devices, the effects and potato pools, a
// sounds pool, seeded random draws and real Bullet physics at a fixed step of kStep.
class GadgetScene : public SignalScene {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        SignalScene::SetUp();
        Time::SetFixedDeltaTime(kStep);
        Random::InitState(12345);
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        effects_ = GameObject::Create("EffectsPool")->AddComponent<EffectsPool>();
        auto* pool = GameObject::Create("PotatoPool")->AddComponent<PotatoPool>();
        pool->PotatoTemplate = Resources::Load(PotatoPool::kTemplatePath);
        potatoes_ = pool;
        GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
        Engine::Step(kStep);  // the pools start
        logToken_ = Application::AddLogCallback([this](const std::string& message, const std::string&, LogType) {
            log_.push_back(message);
        });
    }
    void TearDown() override {
        logToken_ = {};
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
    static MultiBlock* Place(Root& root, ItemType type, Point at = {}, const Quaternion& rotation = Quaternion::identity) {
        GameObject* go = Instantiate(ItemTemplates::PathOf(type), root.transform());
        if (!go) return nullptr;
        go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
        go->transform()->SetLocalRotation(rotation);
        auto* item = go->GetComponent<MultiBlock>();
        if (item) {
            item->SetRoot(&root);
            EXPECT_TRUE(root.PutAndRecalculateMass(*item, false));
        }
        return item;
    }

    // A static box whose top face is at height `top`.
    static GameObject* Slab(float top, const Vector3& size = {40, 1, 40}, const Vector3& at = {}) {
        GameObject* go = GameObject::Create("Slab");
        go->transform()->SetPosition({at.x, top - size.y * 0.5f, at.z});
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }
    static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    template <class T>
    static T* DeviceOf(MultiBlock& item) {
        return item.GetComponentInChildren<T>(true);
    }

    // A key pressed for one frame.
    static void Tap(KeyCode key) {
        InputInjector::KeyDown(key);
        Engine::Step(kStep);
        InputInjector::KeyUp(key);
        Engine::Step(kStep);
    }

    static Slider* MakeSlider(GameObject& parent, float lo, float hi, bool whole = false) {
        auto* slider = GameObject::Create("Slider", parent.transform())->AddComponent<Slider>();
        slider->SetMinValue(lo);
        slider->SetMaxValue(hi);
        slider->SetWholeNumbers(whole);
        return slider;
    }
    static Text* MakeText(GameObject& parent) { return GameObject::Create("Text", parent.transform())->AddComponent<Text>(); }

    int Logged(std::string_view text) const {
        int n = 0;
        for (const auto& m : log_) n += m.find(text) != std::string::npos;
        return n;
    }

    EffectsPool* effects_ = nullptr;
    PotatoPool* potatoes_ = nullptr;
    std::vector<std::string> log_;
    CallbackToken logToken_;
};
