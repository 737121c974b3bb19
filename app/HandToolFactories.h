#pragma once

// Sets the build scene's factories of the bearing and decoration hand tools
// (DependencyInjector::SetToolFactory); the next SetupTools registers them.
class HandToolFactories {
public:
    static void Install();
};
