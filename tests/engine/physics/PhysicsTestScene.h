/*
 * Gives physics tests a fixture that resets the engine before and after each test, with helpers
 * that build box objects and advance time in whole steps. A test places its objects, calls Steps
 * or Seconds, and reads the outcome through the pointers it was given.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// A fresh scene per test, stepped one fixed step (0.02 s) per frame.
class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
    }
    void TearDown() override { Engine::Reset(); }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kStep);
    }
    // Rounds to the nearest step, because 0.02 has no exact float form: a quotient just under 50
    // would lose a step if it were simply cut off.
    static void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }

    // A static slab whose top face is at height `top`.
    static GameObject* Ground(float top = 0.0f, float halfSize = 50.0f) {
        GameObject* g = GameObject::Create("Ground");
        // The slab is 1 m thick, so its centre lies half a metre below the top: top 0 gives y =
        // −0.5.
        g->transform()->SetPosition({0, top - 0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({2 * halfSize, 1, 2 * halfSize});
        return g;
    }

    // A collider without a Rigidbody, which is what makes it static.
    static GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    static Rigidbody* DynamicBox(const std::string& name, const Vector3& pos, const Vector3& size, float mass = 1.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};
