// Scripted mod blocks: 1,000 blocks whose `update` reads bm.DeltaTime and calls
// bm:SetConnectionOutput, called through the script host and the bindings (sandbox, budget hook,
// wall-clock deadline, memory cap, Guard), against the same host without the deadline (the clock
// read in the count hook and at each call), and against the same Lua function called by lua_pcall
// on bare states whose `bm` is a plain table with a C function writing a C array, with and without the
// same memory cap and instruction count hook. Figures: ns per
// callback; the ratios are printed after the run with our build type (medians with
// --benchmark_repetitions).
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BenchRatios.h"
#include "blocks/BlockDevices.h"
#include "blocks/mods/SimpleModBlock.h"
#include "core/inventory/InventoryItemList.h"
#include "core/templates/ItemTemplates.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "mods/LuaScriptHolder.h"
#include "mods/ModBlocksManager.h"
#include "mods/ModSettings.h"
#include "mods/ModsHooks.h"
#include "mods/ModsLoader.h"
#include "mods/detail/LuaSandbox.h"

namespace {

constexpr int kBlocks = 1000;
constexpr const char* kScript = "function update() local dt = bm.DeltaTime bm:SetConnectionOutput(dt > 0, 1) end\n";

// One frame's callbacks of one set; a function of its own per set, so callgrind can count just these
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Updates*').
// Each counts its rounds, which also keeps the two from being folded into one function.
int gRoundsWith = 0, gRoundsWithout = 0;
[[gnu::noinline]] void UpdatesWithDeadline(const std::vector<LuaScriptHolder*>& holders) {
    for (LuaScriptHolder* h : holders) h->Update();
    ++gRoundsWith;
}
[[gnu::noinline]] void UpdatesWithoutDeadline(const std::vector<LuaScriptHolder*>& holders) {
    for (LuaScriptHolder* h : holders) h->Update();
    ++gRoundsWithout;
}

// One set of blocks serves both: the same sandboxes run with the deadline and with it switched off,
// so only the check differs.
struct HostScene {
    std::vector<LuaScriptHolder*> holders;
    int loadErrors = 0;  // a script that did not load would time an empty callback
    std::filesystem::path root = std::filesystem::temp_directory_path() / "brickmor_mods_bench";

    HostScene() {
        Debug::SetStderrEnabled(false);
        namespace fs = std::filesystem;
        fs::remove_all(root);
        fs::create_directories(root / "mods" / "bench");
        std::ofstream(root / "mods" / "bench" / "info.json")
            << R"({"name": "Bench", "simpleblocks": [{"uuid": "bench", "script": "s.lua",
                  "connections": [{"type": "signalSender"}]}]})";
        std::ofstream(root / "mods" / "bench" / "s.lua") << kScript;
        Application::SetPersistentDataPath(root.string());
        Engine::Reset();
        BlockDevices::RegisterAll();
        ItemTemplates::RegisterAll();
        auto* registry = GameObject::Create("ModBlocksManager")->AddComponent<ModBlocksManager>();
        registry->StandardMaterial = std::make_shared<Material>();
        ModsHooks::Install();
        // Loading a thousand scripts in one frame under valgrind outlasts a frame's time: some would
        // be stopped before defining `update`. The timed rounds set the deadline themselves.
        const std::int64_t frameMicroseconds = ModSettings::FrameMicroseconds;
        ModSettings::FrameMicroseconds = 0;
        CallbackToken errors = Application::AddLogCallback([&](const std::string&, const std::string&, LogType type) {
            if (type != LogType::Log) ++loadErrors;
        });
        InventoryItemList inventory;
        ModsLoader::LoadMods(inventory, false);
        for (int i = 0; i < kBlocks; ++i) {
            GameObject* go = Instantiate(ItemTemplates::PathOf(ItemType::SimpleModBlock));
            auto* block = go->GetComponent<SimpleModBlock>();
            block->UUID = "bench";
            block->Init();
            holders.push_back(go->GetComponent<LuaScriptHolder>());
        }
        Engine::Step(1.0f / 60);  // a frame, so DeltaTime is not zero
        ModSettings::FrameMicroseconds = frameMicroseconds;
    }
    ~HostScene() {
        Engine::Reset();
        std::filesystem::remove_all(root);
    }
};

HostScene& Scene() {
    static HostScene scene;
    return scene;
}

void RunScriptHost(benchmark::State& state, bool deadline) {
    if (Scene().loadErrors) {
        state.SkipWithError("the scripts did not load");
        return;
    }
    const auto& holders = Scene().holders;
    for (LuaScriptHolder* h : holders) h->Sandbox()->SetFrameMicroseconds(deadline ? ModSettings::FrameMicroseconds : 0);
    int logged = 0;
    CallbackToken counter = Application::AddLogCallback([&](const std::string&, const std::string&, LogType) { ++logged; });
    benchratios::Counted counted(state, deadline ? "BM_ScriptHost" : "BM_ScriptHostWithoutDeadline");
    for (auto _ : state) {
        // Each round is a frame of its own, as in the game: the frame's time budget starts afresh.
        counted.Pause();
        Engine::Step(1.0f / 60);
        counted.Resume();
        if (deadline) UpdatesWithDeadline(holders);
        else UpdatesWithoutDeadline(holders);
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * kBlocks);
    // A callback that fails would be timed with its error report: refuse such a run.
    if (logged) state.SkipWithError("the scripted update logged lines");
}

void BM_ScriptHost(benchmark::State& state) { RunScriptHost(state, true); }
void BM_ScriptHostWithoutDeadline(benchmark::State& state) { RunScriptHost(state, false); }

bool gOutputs[kBlocks];

int BareSetOutput(lua_State* L) {
    const int self = int(lua_tointeger(L, lua_upvalueindex(1)));
    const bool value = lua_toboolean(L, 2) != 0;
    const lua_Number index = luaL_checknumber(L, 3);
    if (index >= 1 && index <= 1) gOutputs[self] = value;
    return 0;
}

// A state whose `bm` is a plain table: DeltaTime and a C SetConnectionOutput writing gOutputs[i].
lua_State* BareState(lua_State* L, int i) {
    luaL_openlibs(L);
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, 1.0 / 60);
    lua_setfield(L, -2, "DeltaTime");
    lua_pushinteger(L, i);
    lua_pushcclosure(L, BareSetOutput, 1);
    lua_setfield(L, -2, "SetConnectionOutput");
    lua_setglobal(L, "bm");
    luaL_dostring(L, kScript);
    return L;
}

void BM_BareLua(benchmark::State& state) {
    std::vector<lua_State*> states;
    for (int i = 0; i < kBlocks; ++i) states.push_back(BareState(luaL_newstate(), i));
    benchratios::Counted counted(state, "BM_BareLua");
    for (auto _ : state) {
        for (lua_State* L : states) {
            lua_getglobal(L, "update");
            if (lua_pcall(L, 0, 1, 0) != LUA_OK) state.SkipWithError("bare call failed");
            lua_pop(L, 1);
        }
    }
    counted.Done();
    state.SetItemsProcessed(state.iterations() * kBlocks);
    for (lua_State* L : states) lua_close(L);
}

// The guards alone on a bare state: an allocator that keeps the same memory cap and an instruction
// count hook every 1,000 instructions charging the same budget, as the host's sandbox has.
struct BareGuards {
    std::size_t used = 0;
    std::size_t cap = LuaLimits{}.memoryBytes;
    std::int64_t charged = 0;
    std::int64_t budget = LuaLimits{}.instructionBudget;
};

void* GuardedAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* guards = static_cast<BareGuards*>(ud);
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        guards->used -= old;
        return nullptr;
    }
    if (nsize > old && guards->used - old + nsize > guards->cap) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (p) guards->used = guards->used - old + nsize;
    return p;
}

void GuardedHook(lua_State* L, lua_Debug*) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto* guards = static_cast<BareGuards*>(ud);
    guards->charged += 1000;
    if (guards->charged > guards->budget) luaL_error(L, "budget");
}

// One round of callbacks (a function of its own for callgrind's --toggle-collect='*GuardedBareRound*').
[[gnu::noinline]] bool GuardedBareRound(const std::vector<lua_State*>& states, std::vector<BareGuards>& guards) {
    bool ok = true;
    for (size_t i = 0; i < states.size(); ++i) {
        lua_State* L = states[i];
        guards[i].charged = 0;  // a fresh budget per call, as the host gives
        lua_getglobal(L, "update");
        ok &= lua_pcall(L, 0, 1, 0) == LUA_OK;
        lua_pop(L, 1);
    }
    return ok;
}

void BM_GuardedBareLua(benchmark::State& state) {
    std::vector<BareGuards> guards(kBlocks);
    std::vector<lua_State*> states;
    for (int i = 0; i < kBlocks; ++i) {
        lua_State* L = BareState(lua_newstate(GuardedAlloc, &guards[static_cast<size_t>(i)]), i);
        lua_sethook(L, GuardedHook, LUA_MASKCOUNT, 1000);
        states.push_back(L);
    }
    benchratios::Counted counted(state, "BM_GuardedBareLua");
    for (auto _ : state)
        if (!GuardedBareRound(states, guards)) state.SkipWithError("guarded bare call failed");
    counted.Done();
    state.SetItemsProcessed(state.iterations() * kBlocks);
    for (lua_State* L : states) lua_close(L);
}

}  // namespace

BENCHMARK(BM_ScriptHost)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ScriptHostWithoutDeadline)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BareLua)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GuardedBareLua)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    const benchratios::Times* host = reporter.Find("BM_ScriptHost");
    const benchratios::Times* bare = reporter.Find("BM_BareLua");
    if (host && bare)
        std::printf("ns per callback: host %.1f, bare lua_pcall %.1f, ratio %.2f\n", host->real * 1e9 / kBlocks,
                    bare->real * 1e9 / kBlocks, host->real / bare->real);
    reporter.PrintRatio("host with the deadline / host without it (at most 1.10)", "BM_ScriptHost",
                        "BM_ScriptHostWithoutDeadline", true);
    reporter.PrintRatio("host with the deadline / bare lua_pcall", "BM_ScriptHost", "BM_BareLua", true);
    reporter.PrintRatio("host with the deadline / bare state with the same cap and count hook", "BM_ScriptHost",
                        "BM_GuardedBareLua", true);
    return 0;
}
