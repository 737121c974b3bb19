/*
 * Gives player tests a shared world: a fixture that puts global engine state back to a known start
 * around each test, advances time in whole frames, and builds ground, boxes and a player. A test
 * usually lays ground, calls MakePlayer, steps, then reads results through fpc, input and damage.
 * Those pointers are null until MakePlayer runs and must not be used after an engine reset.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/TouchControlsLayer.h"
#include "player/character/FirstPersonController.h"
#include "player/character/FootstepSounds.h"
#include "player/character/HeadBob.h"
#include "player/character/IDamageReceiver.h"
#include "player/PlayerRig.h"
#include "player/input/SmartInputManager.h"
#include "tests/engine/platform/TempDir.h"

// Collects the fall damage the controller sends.
class DamageLog final : public Behaviour, public IDamageReceiver {
public:
    std::vector<int> damages;
    void TakeDamage(int damage) override { damages.push_back(damage); }
};

// A fresh headless world per test with real physics, stepped one fixed step (0.02 s) per frame, a
// fresh data folder, the built-in bindings and character templates.
class PlayerScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // A derived fixture has to call this before it creates objects, because the reset comes first.
    // Preferences are dropped before the data path changes, so values held from the old folder do
    // not carry over.
    void SetUp() override {
        Engine::Reset();
        InputSettings::Clear();
        PlayerPrefs::Unload();
        Application::SetPersistentDataPath(data_.path().string());
        Time::SetFixedDeltaTime(kStep);
        Time::SetTimeScale(1.0f);
        Cursor::SetLockState(CursorLockMode::None);
        Cursor::SetVisible(true);
        PlayerRig::RegisterTemplates();
    }
    void TearDown() override {
        Engine::Reset();
        InputSettings::Clear();
        PlayerPrefs::Unload();
        Application::SetPersistentDataPath("");
        Time::SetTimeScale(1.0f);
    }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }
    // Rounds to the nearest frame. A float division such as 0.2 / 0.02 may land just below 10, and
    // cutting it off would lose a frame.
    static void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }

    static GameObject* Ground(float top = 0.0f, float halfSize = 60.0f, const Vector3& centre = {}) {
        GameObject* g = GameObject::Create("Ground");
        // The box is 1 high, so its centre lies half a unit below the requested top. The default
        // size is 120 by 120.
        g->transform()->SetPosition(centre + Vector3(0, top - 0.5f, 0));
        g->AddComponent<BoxCollider>()->SetSize({2 * halfSize, 1, 2 * halfSize});
        return g;
    }
    // Has a collider but no rigidbody, so it stays where it is put.
    static GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    // The player as the build scene makes it (PlayerRig), standing at `feet`, with a damage log.
    FirstPersonController* MakePlayer(const Vector3& feet = {0, 0.05f, 0}) {
        const PlayerRig rig = PlayerRig::Build(feet);
        // Sits on the rig's root object. Calling MakePlayer again points all three fields at the
        // newer player.
        damage = rig.Root->AddComponent<DamageLog>();
        fpc = rig.Controller;
        input = rig.Input;
        return fpc;
    }

    static Vector3 Feet(const FirstPersonController* c) { return c->transform()->position(); }
    static float HorizontalDistance(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, 0, a.z - b.z).magnitude();
    }

    FirstPersonController* fpc = nullptr;
    SmartInputManager* input = nullptr;
    DamageLog* damage = nullptr;

private:
    // A member of the fixture, which the framework creates anew for each test, so the folder
    // outlives TearDown.
    TempDir data_;
};
