#pragma once

class DependencyInjector;
class Transform;

// What the connect tool shows while in hand: the points drawn over everything by a camera of their
// own (a point behind a neighbouring item stays in sight and can be picked by looking at it), and
// the line from the selected point to the aim.
class ConnectToolView {
public:
    // Gives the composition the mode camera (under `view`, shown while the tool is held), the
    // preview line and a ray mask of the points' layer alone.
    static void Build(DependencyInjector& injector, Transform* view);
};
