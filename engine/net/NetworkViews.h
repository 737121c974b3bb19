#pragma once
#include <map>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/Ref.h"

class GameObject;
class NetworkView;

// Network views and networked objects of one RealtimeClient. View ids are actor * 1000 + n,
// unique in the room; the owner is the actor the id belongs to. Updates apply only when they come
// from the view's owner. Call Update once a frame after the client's Service.
class NetworkViews final : public IViewTraffic {
public:
    static constexpr int kMaxViewsPerActor = 1000;
    explicit NetworkViews(RealtimeClient& client);
    ~NetworkViews() override;

    // Serialisations per second (what motion sync reads); views send at this rate.
    int SerializationRate = 10;

    // A fresh id owned by the local actor (false when in no room or out of ids).
    bool AllocateViewID(NetworkView& view);
    // An id received from another player (its owner follows from the id).
    bool SetViewID(NetworkView& view, int viewId);
    NetworkView* Find(int viewId) const;

    // Builds the registered template here and on every other player, owned by the local actor.
    GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                            NetArray data = {});
    // Destroys a networked object everywhere; its owner (or the master) only.
    bool Destroy(GameObject* object);

    void Update(double deltaTime);

    void OnViewEvent(std::uint8_t code, int sender, const NetValue& content) override;
    void OnActorLeft(int actor) override;
    void OnLocalLeft() override;

private:
    friend class NetworkView;
    void Forget(NetworkView& view);
    void Send();
    void Receive(int sender, const NetValue& content);
    void ReceiveInstantiate(int sender, const NetValue& content);
    void DestroyLocal(NetworkView& view);

    RealtimeClient& client_;
    std::map<int, Ref<NetworkView>> views_;
    int nextId_ = 1;
    double untilSend_ = 0;
};
