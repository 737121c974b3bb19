/*
 * Gives each test a fresh engine, empty preferences and a data folder of its own, and records
 * analytics event names and log messages in order. Derived fixtures call this SetUp first and this
 * TearDown last, so their own cleanup still runs with the engine and recorders in place.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/services/AnalyticsService.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

// A fresh data folder and engine, with what analytics and the log saw.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The process id and test name keep tests running in parallel out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("shell-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::DeleteAll();
        AnalyticsService::SetSink([this](std::string_view name, const AnalyticsService::Params&) {
            events.emplace_back(name);
        });
        logToken = Application::AddLogCallback(
            [this](const std::string& message, const std::string&, LogType) { logs.push_back(message); });
        // Lets one Step cover a long wait; under the 1/3 second cap restored in TearDown, a step
        // of 30 seconds would be cut short.
        Time::SetMaximumDeltaTime(10000.0f);
    }
    void TearDown() override {
        logToken.Reset();
        AnalyticsService::SetSink(nullptr);
        Time::SetMaximumDeltaTime(1.0f / 3.0f);
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        std::filesystem::remove_all(dir);
    }
    // Runs frames until scaled time reaches `seconds`.
    static void AdvanceTo(float seconds) {
        Time::SetMaximumDeltaTime(10000.0f);
        if (seconds > Time::time()) Engine::Step(seconds - Time::time());
    }
    // Counts whole-string matches; a longer message containing `what` is not counted.
    int Count(const std::vector<std::string>& list, const std::string& what) const {
        return int(std::count(list.begin(), list.end(), what));
    }

    std::filesystem::path dir;
    std::vector<std::string> events;
    std::vector<std::string> logs;
    CallbackToken logToken;
};
