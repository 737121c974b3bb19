#pragma once
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

// A fresh scene per test; errors provoked on purpose stay off stderr.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1280, 720);
        Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
};
