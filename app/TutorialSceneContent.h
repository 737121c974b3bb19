#pragma once

class DependencyInjector;
class TutorialManager;

// The tutorial's part of the build scene: the manager, its overlay panel (leave button, tap button,
// slider, hand hint), the two arrows, and every control the script names handed over by name.
namespace TutorialSceneContent {
TutorialManager* Build(DependencyInjector& injector);
}
