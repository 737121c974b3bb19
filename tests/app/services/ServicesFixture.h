/*
 * Gives service tests the same empty start by resetting the engine, the preferences and the
 * translation table, which are shared by the whole process and would carry over from one test to
 * the next. A derived fixture calls this SetUp before its own work and this TearDown after it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/services/Localization.h"
#include "app/services/TextResources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"

// A fresh engine, an empty data folder and translation table, and the log lines of the test.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The process id separates test programs running side by side, and the counter separates
        // the tests within one.
        dir = std::filesystem::temp_directory_path() /
              ("app-services-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::DeleteAll();
        Localization::Clear();
        Debug::SetStderrEnabled(false);
        log_ = Application::AddLogCallback(
            [this](const std::string& m, const std::string&, LogType) { logs.push_back(m); });
    }
    void TearDown() override {
        // The callback writes to logs through this fixture, so it is detached before the rest is
        // taken down.
        log_.Reset();
        Debug::SetStderrEnabled(true);
        Localization::Clear();
        TextResources::ClearOverrides();
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        std::filesystem::remove_all(dir);
    }
    // Compares whole lines: part of a message does not count.
    bool Logged(const std::string& line) const {
        for (const std::string& l : logs)
            if (l == line) return true;
        return false;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        for (const std::string& l : logs) n += l == line;
        return n;
    }
    // Runs the frames that hand completions to the main thread.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }

    std::filesystem::path dir;
    std::vector<std::string> logs;

private:
    CallbackToken log_;
    static inline int counter_ = 0;
};
