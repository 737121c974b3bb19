#pragma once

#include "core/records/JointSave.h"
#include "engine/scene/Ref.h"

class Root;

// A saved joint and the Root that carries it.
struct JointRecord {
    JointSave Save;
    Ref<::Root> Root;
};
