#pragma once

#include <string>

#include "core/IModBlockInfo.h"
#include "engine/scene/Behaviour.h"

// The mod block device as the connection rules see it: the UUID of its description, which names it
// to another mod item's script.
class SimpleModBlock final : public Behaviour, public IModBlockInfo {
public:
    std::string UUID = "825e03b6-7c87-4d81-a989-2a89c9de4e59";
    std::string ModName = "testmod";
    std::string ModInfo;

    std::string ModUuid() const override { return UUID; }
    std::string ModBlockName() const override { return ModName; }
    std::string ModBlockInfo() const override { return ModInfo; }
};
