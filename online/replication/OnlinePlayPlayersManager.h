#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/online/ILocalPlayers.h"

// The registry of the room's players. This holds the local side: the local player's character
// model and the object it normally hangs under (seats take the model away and give it back), and
// when the local player last changed.
class OnlinePlayPlayersManager final : public Behaviour, public ILocalPlayers {
public:
    static Ref<OnlinePlayPlayersManager> Instance;

    float ModificationTime = 0.0f;  // game time of the last change

    void SetLocalPlayer(GameObject* model) override;
    void SetLocalParentObject(Transform* parent) override { localParent_ = parent; }
    GameObject* GetLocalPlayer() const override { return localPlayer_.get(); }
    Transform* GetLocalParentObject() const override { return localParent_.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<GameObject> localPlayer_;
    Ref<Transform> localParent_;
};
