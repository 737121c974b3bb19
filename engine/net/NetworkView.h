#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"
#include "engine/net/ViewSynchronization.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class NetworkViews;

// A room-unique id on an object, the components it streams and who owns it. The owner's copy
// serialises the observed components at NetworkViews::SerializationRate; the others read them.
class NetworkView final : public Behaviour {
public:
    NetworkView() = default;
    NetworkView(const NetworkView& other);
    ~NetworkView() override;

    int ViewID() const { return viewId_; }
    int OwnerActorNr() const { return owner_; }
    bool IsMine() const;
    ViewSynchronization Synchronization = ViewSynchronization::UnreliableOnChange;
    // Each must implement INetworkObservable.
    std::vector<Ref<Component>> ObservedComponents;
    // What the creator passed to NetworkViews::Instantiate (empty for other views).
    NetArray InstantiationData;
    // Runs on every copy when the networked object is destroyed (by its owner, or when the owner left).
    std::function<void()> OnNetworkDestroy;

    void OnDestroy() override;

private:
    friend class NetworkViews;
    NetworkViews* manager_ = nullptr;
    int viewId_ = 0;
    int owner_ = 0;
    bool instantiated_ = false;
    NetArray lastSent_;
    bool sentOnce_ = false;
    NetArray lastReceived_;
};
