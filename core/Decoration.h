#pragma once

#include <memory>
#include <vector>

#include "app/services/ItemType.h"
#include "core/SerializableGuid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class MultiBlock;
class Paintable;
class Renderer;

// A decoration attached to a placed item (tiles). Gets a new GUID at every restore. Every creator
// leaves it in its item's Decorations with MultiBlock and GUID set.
class Decoration : public Behaviour {
public:
    SerializableGuid GUID;
    ::ItemType ItemType = ::ItemType::SquareTile;
    Ref<::MultiBlock> MultiBlock;
    Ref<::Paintable> Paintable;
    std::shared_ptr<AudioClip> PlaceSound, DeleteSound;  // either may be absent
    std::vector<Ref<Renderer>> PaintableRenderers;       // take the colours; filled by the template

    // The renderers whose "_SecondaryColor" is the decoration's colour: PaintableRenderers, or the
    // Paintable's when the template listed none.
    std::vector<Ref<Renderer>> ColourRenderers() const;

    // Every remover calls this right before destroying the decoration's object: it leaves its
    // item's Decorations and the item's hash is recomputed on next use.
    void BeforeDestroy();
};

// On each collider of a decoration: a ray hit on it means the decoration.
class DecorationProxy final : public Behaviour {
public:
    Ref<::Decoration> Decoration;
};
