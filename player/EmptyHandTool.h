#pragma once

#include "core/build/IBuildTool.h"

// The tool of the kind Nothing (an empty quick-access slot): ignores everything.
class EmptyHandTool final : public IBuildTool {
public:
    void Enter(const std::string&) override {}
    void FixedTick() override {}
    void Use() override {}
    void Exit() override {}
    void Tick() override {}
};
