#pragma once

#include <string>

// A build or hand tool. The build controller keeps one per item kind and drives only the current one:
// Enter when it becomes current, FixedTick every physics step, Use in the physics step after a place
// request, Exit before another tool becomes current, Tick every frame. Slot order is part of the
// contract with the tools.
class IBuildTool {
public:
    virtual ~IBuildTool() = default;
    virtual void Enter(const std::string& itemData) = 0;
    virtual void FixedTick() = 0;
    virtual void Use() = 0;
    virtual void Exit() = 0;
    virtual void Tick() = 0;
};
