#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BuildScene.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/events/BuildFromModEventArgs.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/util/Guid.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModSettings.h"
#include "saves/SaveManager.h"

namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* uuid;
    const char* script;
};

// Scripts that once took the game down or left it a frame a second, each on a block of its own.
const Hostile kHostile[] = {
    {"loop", "function update() while true do end end"},
    {"fixed-loop", "function fixedUpdate() while true do end end"},
    {"coroutines", "function update() while true do coroutine.wrap(function() for i = 1, 900 do end end)() end end"},
    {"pattern", "function update() string.find(string.rep('a', 5000), string.rep('a-', 30) .. 'c') end"},
    {"swallowed", "function update() while true do pcall(function() while true do end end) end end"},
    {"builder", "function update() for i = 1, 100000 do "
                "bm:CreateMultiblock('WoodBlock', bm.Root, {i % 40, 40 + math.floor(i / 40) % 40, 60 + math.floor(i / 1600)}, "
                "{0, 0, 0, 1}) end end"},
    {"bytecode", "local f = assert(string.dump(function() return 1 end))\nloadstring(f)()\n"},
    {"hoarder", "function start() local t = string.rep('x', 65536) for i = 1, 4096 do bm:SetString('k' .. i, t) end end"},
};

// The real build scene with the shipped limits and a mod of hostile blocks in its data folder; the
// blocks are built as a script's or a peer's build is, through the scene's own builder.
class HostileMods : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        dir_ = fs::temp_directory_path() / ("brickmor-hostile-mods-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const fs::path mod = dir_ / "mods" / "hostile";
        fs::create_directories(mod);
        std::string blocks;
        for (const Hostile& h : kHostile) {
            if (!blocks.empty()) blocks += ", ";
            blocks += std::string(R"({"uuid": ")") + h.uuid + R"(", "name": ")" + h.uuid + R"(", "script": ")" + h.uuid +
                      R"(.lua"})";
            std::ofstream(mod / (std::string(h.uuid) + ".lua")) << h.script;
        }
        std::ofstream(mod / "info.json") << R"({"name": "Hostile", "version": "1", "simpleblocks": [)" << blocks << "]}";
        Application::SetPersistentDataPath(dir_.string());
        console_ = EventBus::AddListener("OnLuaConsoleMessage", [this](const EventArgs& e) {
            if (const auto* a = e.As<LuaConsoleMessageArgs>()) lines_.push_back(a->Message);
        });
        BuildScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(BuildScene::kName));
        for (int frame = 0; frame < 5; ++frame) Engine::Step(0.02f);
        ground_ = SaveManager::Instance().GroundRoot.get();
        ASSERT_NE(ground_, nullptr);
    }
    void TearDown() override {
        console_.Reset();
        Engine::Reset();
        Application::SetPersistentDataPath("");
        fs::remove_all(dir_);
        Debug::SetStderrEnabled(true);
    }

    LuaScriptHolder* Build(const std::string& uuid, int slot) {
        BuildFromModEventArgs args;
        args.Root = ground_;
        args.ItemType = ItemType::SimpleModBlock;
        args.ModUuid = uuid;
        args.RelativePosition = {float(slot) * 2.0f - 8.0f, 30.0f, -20.0f};
        args.RelativeRotation = Quaternion::identity;
        args.MultiblockGuid = Guid::NewGuid().ToString();
        EventBus::DispatchEvent("BuildFromMod", args);
        MultiBlock* item = MultiblocksManager::Instance()->GetMultiBlock(args.MultiblockGuid);
        return item ? item->GetComponentInChildren<LuaScriptHolder>(true) : nullptr;
    }
    int Lines(const std::string& part) const {
        return int(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    fs::path dir_;
    Root* ground_ = nullptr;
    Subscription console_;
    std::vector<std::string> lines_;
};

TEST_F(HostileMods, EveryHostileScriptIsStoppedAndTheGameGoesOn) {
    std::vector<LuaScriptHolder*> holders;
    for (int i = 0; i < int(std::size(kHostile)); ++i) {
        LuaScriptHolder* holder = Build(kHostile[i].uuid, i);
        ASSERT_NE(holder, nullptr) << kHostile[i].uuid;
        ASSERT_NE(holder->Sandbox(), nullptr) << kHostile[i].uuid;
        holders.push_back(holder);
    }
    EXPECT_EQ(Lines("LUA RUNTIME ERROR: bytecode.lua"), 1) << "no binary chunk reaches the loader";

    // Frames as the game runs them: each advances by the wall time of the one before, so a slow frame
    // brings more fixed steps.
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    for (int frame = 0; frame < 40; ++frame) {
        const auto start = Clock::now();
        Engine::Step();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Each looping script runs into a limit in three frames in a row and is then stopped for good.
    for (size_t i = 0; i < holders.size(); ++i) {
        const std::string uuid = kHostile[i].uuid;
        if (uuid == "bytecode" || uuid == "hoarder" || uuid == "builder") continue;
        EXPECT_TRUE(holders[i]->Sandbox()->halted()) << uuid;
        EXPECT_EQ(Lines("ERROR: " + uuid + ".lua: script stopped for good"), 1) << uuid << ": one line, then silence";
    }
    // The builder builds its cap a call at a time and then only fails, or, where 256 builds take longer
    // than a frame's time (a slow machine, a sanitizer build), is stopped for good.
    if (holders[5]->Sandbox()->halted()) {
        EXPECT_LT(holders[5]->Builds, ModSettings::MaxBuilds);
    } else {
        EXPECT_EQ(holders[5]->Builds, ModSettings::MaxBuilds);
        EXPECT_GE(Lines("ERROR: builder.lua:1: CreateMultiblock: more than 256 builds in one call"), 1);
        EXPECT_GE(Lines("ERROR: builder.lua:1: CreateMultiblock: this script built its 4096 items"), 1);
    }
    // The hoarder's store stopped far below what a level save holds; the builder's items are bounded.
    size_t stored = 0;
    for (const auto& [k, v] : holders[7]->Block()->DataString) stored += k.size() + v.size();
    EXPECT_LE(stored, ModSettings::MaxDataBytes);
    EXPECT_EQ(Lines("data store full"), 1);

    // A halted script costs nothing: the frames after the first second of play are the scene's own.
    std::vector<double> late(frameMs.begin() + 20, frameMs.end());
    std::sort(late.begin(), late.end());
    std::string first;
    for (int f = 0; f < 6; ++f) first += std::to_string(int(frameMs[size_t(f)])) + " ";
    RecordProperty("first_frames_ms", first);
    RecordProperty("late_median_frame_ms", std::to_string(late[late.size() / 2]));
    const int stepsBefore = holders[0]->Sandbox() ? int(holders[0]->Sandbox()->calls()) : 0;
    Engine::Step();
    EXPECT_EQ(int(holders[0]->Sandbox()->calls()), stepsBefore) << "a halted script is not even called";
}

}  // namespace
