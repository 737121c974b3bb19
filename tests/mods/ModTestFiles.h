/*
 * Gives each test its own empty data folder and records log messages for it. SetUp points the
 * persistent data path at the folder and TearDown puts the earlier path back, so tests must write
 * through root() or modsFolder(). Helpers write fixture files, run Python scripts and count logged
 * messages.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"

// A fresh data folder per test (the persistent data path points at it) and a log recorder.
class ModTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id, suite and test name together keep tests that run in parallel apart.
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("mods_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of the same name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        oldData_ = Application::persistentDataPath();
        Application::SetPersistentDataPath(root_.string());
        Debug::SetStderrEnabled(false);
        // The callback captures this, so the token must be given up before the fixture goes away;
        // TearDown does that first.
        logToken_ = Application::AddLogCallback([this](const std::string& message, const std::string&, LogType) {
            log_.emplace_back(message);
        });
    }
    void TearDown() override {
        logToken_ = {};
        Debug::SetStderrEnabled(true);
        Application::SetPersistentDataPath(oldData_);
        std::filesystem::remove_all(root_);
    }

    const std::filesystem::path& root() const { return root_; }
    // SetUp does not create this folder. Write makes it as a parent, but a Python script that
    // writes there needs it made beforehand.
    std::filesystem::path modsFolder() const { return root_ / "mods"; }

    void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is closed and complete when the statement ends.
        // An existing file is replaced.
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    // Runs Python on Debian's interpreter (PIL, zipfile) with `out` as sys.argv[1].
    int Python(const std::string& script, const std::filesystem::path& out) {
        const auto py = root_ / "helper.py";
        Write(py, script);
        // Returns what std::system gives, where 0 means that the script ran without error.
        return std::system((std::string(BRICKMOR_PYTHON) + " " + py.string() + " " + out.string()).c_str());
    }

    int LogCount(const std::string& text) const {
        // Counts messages, not occurrences: a message holding the text twice adds one. The log
        // grows over the whole test, so a second load adds to earlier counts.
        int n = 0;
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> log_;

private:
    std::filesystem::path root_;
    std::string oldData_;
    CallbackToken logToken_;
};
