#pragma once

#include <string>

#include "core/records/LevelSave.h"

// A small level: a ground Root with a wired switch and gate, and one hinged dynamic Root.
LevelSave SmallLevelSave();
// A unique empty folder under the system temp dir, removed by the caller.
std::string MakeTempDir(const std::string& tag);
