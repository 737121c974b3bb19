#pragma once

#include "engine/scene/Ref.h"
#include "core/records/JointSave.h"

class Root;

// A saved joint and the Root that carries it.
struct JointRecord {
    JointSave Save;
    Ref<::Root> Root;
};
