#pragma once
#include <functional>

// Frame time of N unit boxes drawn as N renderers (one shared mesh and material) against the same
// boxes merged into one mesh, in the running window. Prints both and their ratio.
class BoxBench {
public:
    // `frame` runs one whole frame (engine step, drawing, swap).
    static int Run(int boxes, const std::function<void()>& frame);
};
