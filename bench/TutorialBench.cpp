// The frame cost of the build scene while the tutorial runs (the build controller's view rays and
// look events, the previews' events, the running step's tick) against the same scene without it.
// Each frame holds one physics step; both run the tutorial's empty level.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>

#include "app/BuildScene.h"
#include "bench/BenchRatios.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "tutorial/TutorialManager.h"

namespace {

void Frames(benchmark::State& state, bool tutorial, const char* key) {
    Engine::Reset();
    Debug::SetStderrEnabled(false);
    BuildScene::Register();
    // Both load the tutorial's empty level; without the tutorial it is left at once.
    TutorialManager::ActivateTutorial = true;
    SceneManager::LoadScene(BuildScene::kName);
    for (int i = 0; i < 5; ++i) Engine::Step(0.02f);
    TutorialManager* manager = TutorialManager::Instance();
    if (manager && !tutorial) manager->OnLeaveTutorialButton();
    for (int i = 0; i < 55; ++i) Engine::Step(0.02f);
    if (!manager || manager->IsTutorial != tutorial) state.SkipWithError("the tutorial is not in the state asked");
    benchratios::Counted counted(state, key);
    for (auto _ : state) Engine::Step(0.02f);
    counted.Done();
    TutorialManager::ActivateTutorial = false;
    Engine::Reset();
}

void BM_BuildSceneFrameTutorialOff(benchmark::State& state) { Frames(state, false, "BM_BuildSceneFrameTutorialOff"); }
BENCHMARK(BM_BuildSceneFrameTutorialOff);

void BM_BuildSceneFrameTutorialOn(benchmark::State& state) { Frames(state, true, "BM_BuildSceneFrameTutorialOn"); }
BENCHMARK(BM_BuildSceneFrameTutorialOn);

}  // namespace

int main(int argc, char** argv) {
    benchratios::Reporter reporter;
    benchratios::RunAll(argc, argv, reporter);
    std::printf("The tutorial's frame over the plain build scene's (1 = no cost):\n");
    reporter.PrintRatio("Build scene frame with the tutorial running vs off", "BM_BuildSceneFrameTutorialOn",
                        "BM_BuildSceneFrameTutorialOff", true);
    return 0;
}
