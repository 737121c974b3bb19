#pragma once

// Sets the build scene's factories of the bearing, decoration, paint and potato-gun hand tools
// (DependencyInjector::SetToolFactory); the next SetupTools registers them.
class HandToolFactories {
public:
    static void Install();
};
