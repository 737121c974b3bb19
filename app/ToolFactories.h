#pragma once

// Sets the build scene's factories of the drag placement, hammer and gravity tools
// (DependencyInjector::SetToolFactory); the next SetupTools registers them.
class ToolFactories {
public:
    static void Install();
};
