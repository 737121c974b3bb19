#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/SerializableGuid.h"
#include "core/paint/MaterialKind.h"
#include "core/records/MultiblockData.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class Bearing;
class Block;
class Connection;
class Decoration;
class MeshRenderer;
class Paintable;
class Renderer;
class Root;
class StandardPainter;

// One placed item (a block, a wheel, a seat...): owns its cells, connection points, paint surfaces and
// decorations. Belongs to exactly one Root and is registered by GUID. Its hash over the observable state
// is what peers compare; it is rebuilt only after ClearCachedHash.
class MultiBlock : public Behaviour {
public:
    SerializableGuid GUID;
    std::vector<Ref<::Block>> Blocks;  // at least one; a cell's Index is its position here
    Ref<::Root> Root;
    std::shared_ptr<AudioClip> PlaceSound, DeleteSound;
    Ref<GameObject> EffectTemplate;
    Ref<::Connection> Connection;
    std::vector<Ref<::Connection>> Connections;
    ::ItemType ItemType = ::ItemType::WoodBlock;
    bool IsGrounded = false;
    Ref<Transform> CachedTransform;
    std::vector<Ref<Renderer>> PaintableRenderers;
    std::vector<Ref<MeshRenderer>> MeshRenderers;
    std::vector<MaterialKind> MaterialTypes;
    std::vector<Ref<::Decoration>> Decorations;
    std::vector<Ref<Paintable>> Paintables;
    std::vector<Ref<StandardPainter>> StandardPainters;
    bool ToDelete = false;
    std::vector<int32_t> ActorsWhichRequestedData;
    int32_t ReceivedHash = 0;
    float ModificationTime = 0;

    int32_t GetHash();
    void ClearCachedHash();
    // The hash text, always built afresh.
    std::string GetString() const;
    std::string GetExtraJson() const;
    MultiblockData GetData() const;
    void AddActorToList(int32_t actor);
    std::vector<::Connection*> GetConnections() const;
    std::vector<Bearing*> GetListOfBearings() const;
    int GetBearingsCount() const { return static_cast<int>(GetListOfBearings().size()); }
    ::Decoration* GetDecoration(std::string_view guidText) const;
    void SetRoot(::Root* root);
    void SetGrounded(bool grounded);

    const std::string& hashText() const { return hashText_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    int32_t cachedHash_ = 0;
    bool hashDirty_ = true;
    std::string hashText_;
};
