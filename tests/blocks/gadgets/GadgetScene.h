/*
 * Builds the scene that the gadget tests run in and adds short helpers on top of DeviceScene.
 * SetUp seeds the random draws, creates the pools, runs one engine step so that they start, and
 * then begins to collect log messages, which Logged counts. Place and Slab hand their work to the
 * base class, and Place narrows the result to the MultiBlock that the tests work with.
 */
#pragma once

#include "../DeviceScene.h"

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

// A device scene with the effects and potato pools, a sounds pool and seeded random draws.
class GadgetScene : public DeviceScene {
protected:
    void SetUp() override {
        DeviceScene::SetUp();
        Random::InitState(12345);
        effects_ = GameObject::Create("EffectsPool")->AddComponent<EffectsPool>();
        auto* pool = GameObject::Create("PotatoPool")->AddComponent<PotatoPool>();
        // The template is set before the step below, in which the pool starts.
        pool->PotatoTemplate = Resources::Load(PotatoPool::kTemplatePath);
        potatoes_ = pool;
        GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
        Engine::Step(kStep);  // the pools start
        // Registered after the first step, so messages logged while the pools start are not
        // counted.
        logToken_ = Application::AddLogCallback([this](const std::string& message, const std::string&, LogType) {
            log_.push_back(message);
        });
    }
    void TearDown() override {
        // The callback captures this, so its token is dropped before the base tears the scene
        // down.
        logToken_ = {};
        DeviceScene::TearDown();
    }

    // The item made from the kind's template in the Root's cell, put into its grid.
    static MultiBlock* Place(Root& root, ItemType type, Point at = {}, const Quaternion& rotation = Quaternion::identity) {
        GameObject* go = DeviceScene::Place(root, type, at, rotation);
        return go ? go->GetComponent<MultiBlock>() : nullptr;
    }

    // A static box whose top face is at height `top`.
    static GameObject* Slab(float top, const Vector3& size = {40, 1, 40}, const Vector3& at = {}) {
        return DeviceScene::Slab(top, size, at);
    }

    // Rounds to the nearest whole step, since a plain cast would cut a quotient of 4.9999 down to
    // 4.
    static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    using DeviceScene::DeviceOf;
    // Inactive children are searched too. The using-declaration above keeps the base overloads
    // visible, which this one would otherwise hide.
    template <class T>
    static T* DeviceOf(MultiBlock& item) {
        return item.GetComponentInChildren<T>(true);
    }

    static Slider* MakeSlider(GameObject& parent, float lo, float hi, bool whole = false) {
        auto* slider = GameObject::Create("Slider", parent.transform())->AddComponent<Slider>();
        slider->SetMinValue(lo);
        slider->SetMaxValue(hi);
        slider->SetWholeNumbers(whole);
        return slider;
    }
    static Text* MakeText(GameObject& parent) { return GameObject::Create("Text", parent.transform())->AddComponent<Text>(); }

    // Counts messages, not occurrences: one that holds the text twice adds 1.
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
