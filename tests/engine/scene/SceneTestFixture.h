/*
 * Gives scene tests a freshly reset engine and gathers error and exception messages for
 * LoggedErrorContaining. A derived SetUp must call this one before creating objects, because the
 * reset would destroy them.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"

// Fresh engine per test; collects logged errors so tests can check the error path.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        // The callback captures this, so TearDown releases the token while the fixture still
        // exists.
        logToken_ = Application::AddLogCallback([this](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error || t == LogType::Exception) errors.push_back(m);
        });
    }
    void TearDown() override {
        Engine::Reset();
        logToken_.Reset();
        Debug::SetStderrEnabled(true);
    }
    bool LoggedErrorContaining(const std::string& part) const {
        for (const auto& e : errors) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> errors;

private:
    CallbackToken logToken_;
};
