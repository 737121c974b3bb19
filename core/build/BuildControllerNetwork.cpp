// Build controller: building from the network and from mods.
#include "core/build/BuildController.h"

void BuildController::AddBuildListeners() {}
