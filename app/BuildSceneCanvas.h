#pragma once

class DependencyInjector;
class GameObject;

// The build screen's canvas: the look-at setup buttons (shown by the build controller while the eye
// is on a device) and one popup per device kind, handed to the composition before it wakes.
class BuildSceneCanvas {
public:
    // Creates the canvas and sets the composition's setup controls and popup openers.
    static GameObject* Build(DependencyInjector& injector);
};
