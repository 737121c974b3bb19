/*
 * Ties a view's registration to its life: it leaves its manager when destroyed, and a copy starts
 * with no id, owner or send history until a manager assigns them.
 */
#include "engine/net/NetworkView.h"

#include "engine/net/NetworkViews.h"

NetworkView::NetworkView(const NetworkView& other)
    : Behaviour(other), Synchronization(other.Synchronization), ObservedComponents(other.ObservedComponents),
      InstantiationData(other.InstantiationData), OnNetworkDestroy(other.OnNetworkDestroy) {}

NetworkView::~NetworkView() {
    if (manager_) manager_->Forget(*this);
}

bool NetworkView::IsMine() const {
    return manager_ && owner_ != 0 && owner_ == manager_->client_.LocalActor();
}

void NetworkView::OnDestroy() {
    if (manager_) manager_->Forget(*this);
}
