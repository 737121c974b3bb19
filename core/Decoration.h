#pragma once

#include <memory>

#include "app/services/ItemType.h"
#include "core/SerializableGuid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class MultiBlock;
class Paintable;

// A decoration attached to a placed item (tiles). Gets a new GUID at every restore.
class Decoration : public Behaviour {
public:
    SerializableGuid GUID;
    ::ItemType ItemType = ::ItemType::SquareTile;
    Ref<::MultiBlock> MultiBlock;
    Ref<::Paintable> Paintable;
    std::shared_ptr<AudioClip> PlaceSound, DeleteSound;  // either may be absent

    // Every remover calls this right before destroying the decoration's object: it leaves its
    // item's Decorations and the item's hash is recomputed on next use.
    void BeforeDestroy();
};

// On each collider of a decoration: a ray hit on it means the decoration.
class DecorationProxy final : public Behaviour {
public:
    Ref<::Decoration> Decoration;
};
