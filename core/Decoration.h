#pragma once

#include "app/services/ItemType.h"
#include "core/SerializableGuid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiBlock;
class Paintable;

// A decoration attached to a placed item (tiles). Gets a new GUID at every restore.
class Decoration : public Behaviour {
public:
    SerializableGuid GUID;
    ::ItemType ItemType = ::ItemType::SquareTile;
    Ref<::MultiBlock> MultiBlock;
    Ref<::Paintable> Paintable;

    // Called before the decoration object is destroyed.
    virtual void BeforeDestroy() {}
};
