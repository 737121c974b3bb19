#pragma once
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;

// What the player tells the online players registry about the local player: its character model
// and the object that model normally hangs under. The online layer implements it and installs it;
// without one nothing is told.
class ILocalPlayers {
public:
    virtual ~ILocalPlayers() = default;
    virtual void SetLocalPlayer(GameObject* model) = 0;
    virtual void SetLocalParentObject(Transform* parent) = 0;
    virtual GameObject* GetLocalPlayer() const = 0;
    virtual Transform* GetLocalParentObject() const = 0;

    // The installed registry while its owner lives; nullptr otherwise.
    static ILocalPlayers* Current() { return owner_ ? current_ : nullptr; }
    static void Install(ILocalPlayers* registry, Object* owner) {
        current_ = registry;
        owner_ = Ref<Object>(owner);
    }

private:
    static inline ILocalPlayers* current_ = nullptr;
    static inline Ref<Object> owner_;
};
