/*
 * Keeps the map from view id to view for one client, streams the views the local actor owns and
 * applies what other actors send. Outgoing state runs from Update through Send to the client's
 * view events; incoming events enter at OnViewEvent and branch into the update, instantiate and
 * destroy paths. Each view stores the values it last sent and last received, and deltas are built
 * and applied against these. A view takes part only after SetViewID has registered it.
 */
#include "engine/net/NetworkViews.h"

#include <vector>

#include "engine/net/INetworkObservable.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

namespace {
// Codes of the views space (never the game's codes).
constexpr std::uint8_t kViewUpdate = 1, kInstantiate = 2, kDestroy = 3;
}  // namespace

NetworkViews::NetworkViews(RealtimeClient& client) : client_(client) { client_.SetViewTraffic(this); }

// Views can outlive the manager, so their back pointers are cleared; otherwise a view's destructor
// would call Forget on a dead object.
NetworkViews::~NetworkViews() {
    for (auto& [id, ref] : views_)
        if (NetworkView* v = ref.get()) v->manager_ = nullptr;
    client_.SetViewTraffic(nullptr);
}

NetworkView* NetworkViews::Find(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second.get();
}

// The entry is erased only if it still points at this view, since the id may have passed to
// another one. The view keeps its id and owner numbers, but with manager_ null IsMine is false.
void NetworkViews::Forget(NetworkView& view) {
    auto it = views_.find(view.viewId_);
    if (it != views_.end() && it->second.get() == &view) views_.erase(it);
    view.manager_ = nullptr;
}

bool NetworkViews::AllocateViewID(NetworkView& view) {
    const int actor = client_.LocalActor();
    if (!client_.InRoom() || actor <= 0) return false;
    // nextId_ cycles through 1 to 999, so the id stays in the actor's block: actor 3 with n 999
    // gets 3999, then n returns to 1. Ids still in use are skipped, and 999 tries test each n
    // once.
    for (int tries = 0; tries < kMaxViewsPerActor - 1; ++tries) {
        const int n = nextId_;
        nextId_ = nextId_ % (kMaxViewsPerActor - 1) + 1;
        const int id = actor * kMaxViewsPerActor + n;
        if (!Find(id)) return SetViewID(view, id);
    }
    Debug::LogError("NetworkViews: no free view id left");
    return false;
}

bool NetworkViews::SetViewID(NetworkView& view, int viewId) {
    if (viewId <= 0) return false;
    // The view leaves its old id first, then another view under the new id is released, so two
    // views don't both believe they hold it.
    if (view.manager_) view.manager_->Forget(view);
    if (NetworkView* old = Find(viewId); old && old != &view) Forget(*old);
    view.viewId_ = viewId;
    // Integer division recovers the actor: 2005 / 1000 is 2. An id below 1000 gives owner 0, which
    // IsMine treats as nobody's.
    view.owner_ = viewId / kMaxViewsPerActor;
    view.manager_ = this;
    // With the history cleared, the next reliable send is a full list, not a delta against values
    // sent under an earlier id.
    view.sentOnce_ = false;
    view.lastSent_.clear();
    view.lastReceived_.clear();
    views_[viewId] = Ref<NetworkView>(&view);
    return true;
}

void NetworkViews::Update(double deltaTime) {
    untilSend_ -= deltaTime;
    if (untilSend_ > 0) return;
    const double period = 1.0 / std::max(1, SerializationRate);
    // Adding the period to the overshoot keeps the average rate, and the floor of half a period
    // prevents a burst after a long frame. At 10 a second, -0.02 becomes 0.08, while -0.5 would
    // become -0.4 and is raised to 0.05.
    untilSend_ = std::max(untilSend_ + period, period * 0.5);
    Send();
}

void NetworkViews::Send() {
    if (!client_.InRoom()) return;
    NetArray reliable, unreliable;
    for (auto& [id, ref] : views_) {
        NetworkView* view = ref.get();
        if (!view || !view->IsMine() || view->Synchronization == ViewSynchronization::Off || !view->enabled()) continue;
        NetStream stream(true);
        for (auto& observed : view->ObservedComponents)
            if (auto* o = dynamic_cast<INetworkObservable*>(observed.get())) o->OnNetworkSerialize(stream);
        NetArray values = std::move(stream.values());
        switch (view->Synchronization) {
        case ViewSynchronization::Unreliable:
            unreliable.push_back(NetArray{NetValue(id), NetValue(values)});
            break;
        case ViewSynchronization::UnreliableOnChange:
            // This break leaves the switch, not the loop; the values stored below then equal the
            // old ones.
            if (view->sentOnce_ && values == view->lastSent_) break;
            unreliable.push_back(NetArray{NetValue(id), NetValue(values)});
            break;
        case ViewSynchronization::ReliableDeltaCompressed: {
            // The first send and any change in length carry the full list, because an index has
            // meaning only against a list of the same length.
            if (!view->sentOnce_ || values.size() != view->lastSent_.size()) {
                reliable.push_back(NetArray{NetValue(id), NetValue(values)});
                break;
            }
            // A delta entry has three parts (id, indexes, values) and a full one two, which is how
            // Receive tells them apart. Last sent {5, 7, 9} and now {5, 8, 9} give indexes {1} and
            // values {8}.
            NetIntArray changed;
            NetArray changedValues;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (values[i] == view->lastSent_[i]) continue;
                changed.push_back(std::int32_t(i));
                changedValues.push_back(values[i]);
            }
            if (!changed.empty()) reliable.push_back(NetArray{NetValue(id), NetValue(changed), NetValue(changedValues)});
            break;
        }
        case ViewSynchronization::Off:
            break;
        }
        view->lastSent_ = std::move(values);
        view->sentOnce_ = true;
    }
    // The views of one tick share one event for each send mode; the default options address the
    // other actors.
    if (!reliable.empty()) client_.RaiseViewEvent(kViewUpdate, NetValue(reliable), {}, SendMode::Reliable);
    if (!unreliable.empty()) client_.RaiseViewEvent(kViewUpdate, NetValue(unreliable), {}, SendMode::Unreliable);
}

void NetworkViews::OnViewEvent(std::uint8_t code, int sender, const NetValue& content) {
    switch (code) {
    case kViewUpdate: return Receive(sender, content);
    case kInstantiate: return ReceiveInstantiate(sender, content);
    case kDestroy: {
        const std::int32_t* id = content.Get<std::int32_t>();
        NetworkView* view = id ? Find(*id) : nullptr;
        // Views that were registered by hand can't be destroyed by a message.
        if (!view || !view->instantiated_) return;
        if (sender != view->owner_ && sender != client_.MasterClientActor()) {
            Debug::LogWarning("NetworkViews: destroy of view " + std::to_string(*id) + " by actor " +
                              std::to_string(sender) + " ignored");
            return;
        }
        return DestroyLocal(*view);
    }
    default:
        return;
    }
}

// A bad entry is skipped by itself, so the rest of the batch still applies.
void NetworkViews::Receive(int sender, const NetValue& content) {
    const NetArray* entries = content.Get<NetArray>();
    if (!entries) return;
    for (const NetValue& entry : *entries) {
        const NetArray* e = entry.Get<NetArray>();
        if (!e || e->size() < 2) continue;
        const std::int32_t* id = (*e)[0].Get<std::int32_t>();
        NetworkView* view = id ? Find(*id) : nullptr;
        // Only the view's owner streams it.
        if (!view || view->owner_ != sender || view->IsMine()) continue;
        if (e->size() == 2) {
            const NetArray* values = (*e)[1].Get<NetArray>();
            if (!values) continue;
            view->lastReceived_ = *values;
        } else {
            // A delta is written over the stored list and the components then read that whole
            // list, so they need no knowledge of deltas. Indexes outside the list are ignored, as
            // when no full list has arrived yet.
            const NetIntArray* changed = (*e)[1].Get<NetIntArray>();
            const NetArray* values = (*e)[2].Get<NetArray>();
            if (!changed || !values || changed->size() != values->size()) continue;
            for (std::size_t i = 0; i < changed->size(); ++i) {
                const auto at = std::size_t((*changed)[i]);
                if ((*changed)[i] < 0 || at >= view->lastReceived_.size()) continue;
                view->lastReceived_[at] = (*values)[i];
            }
        }
        // One stream serves all the components, each reading on from where the one before stopped,
        // so both copies must list them in the same order.
        NetStream stream(false, view->lastReceived_);
        for (auto& observed : view->ObservedComponents)
            if (auto* o = dynamic_cast<INetworkObservable*>(observed.get())) o->OnNetworkSerialize(stream);
    }
}

// The object is built here first, because its id must exist before it can be announced. If no id
// is free, the object is removed again and nothing is sent.
GameObject* NetworkViews::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                      NetArray data) {
    if (!client_.InRoom() || !Resources::IsRegistered(path)) return nullptr;
    GameObject* object = ::Instantiate(path, nullptr, position, rotation);
    if (!object) return nullptr;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = object->AddComponent<NetworkView>();
    if (!AllocateViewID(*view)) {
        DestroyImmediate(object);
        return nullptr;
    }
    view->instantiated_ = true;
    // Copied before the message below moves data away.
    view->InstantiationData = data;
    client_.RaiseViewEvent(kInstantiate,
                           NetValue(NetArray{NetValue(path), NetValue(view->viewId_), NetValue(position),
                                             NetValue(rotation), NetValue(std::move(data))}),
                           {}, SendMode::Reliable);
    return object;
}

// All five parts are type checked before anything is built. Sender 3 may use ids 3000 to 3999, and
// an id already in use is ignored, so a repeated message makes no second object.
void NetworkViews::ReceiveInstantiate(int sender, const NetValue& content) {
    const NetArray* a = content.Get<NetArray>();
    if (!a || a->size() != 5) return;
    const std::string* path = (*a)[0].Get<std::string>();
    const std::int32_t* id = (*a)[1].Get<std::int32_t>();
    const Vector3* position = (*a)[2].Get<Vector3>();
    const Quaternion* rotation = (*a)[3].Get<Quaternion>();
    const NetArray* data = (*a)[4].Get<NetArray>();
    if (!path || !id || !position || !rotation || !data) return;
    // A player instantiates only under its own ids.
    if (*id / kMaxViewsPerActor != sender || Find(*id)) return;
    if (!Resources::IsRegistered(*path)) {
        Debug::LogWarning("NetworkViews: no template " + *path);
        return;
    }
    GameObject* object = ::Instantiate(*path, nullptr, *position, *rotation);
    if (!object) return;
    NetworkView* view = object->GetComponent<NetworkView>();
    if (!view) view = object->AddComponent<NetworkView>();
    SetViewID(*view, *id);
    view->instantiated_ = true;
    view->InstantiationData = *data;
}

bool NetworkViews::Destroy(GameObject* object) {
    NetworkView* view = object ? object->GetComponent<NetworkView>() : nullptr;
    if (!view || !view->instantiated_ || view->manager_ != this) return false;
    if (!view->IsMine() && !client_.IsMasterClient()) return false;
    // Sent first, because DestroyLocal ends the view whose id the message carries.
    client_.RaiseViewEvent(kDestroy, NetValue(view->viewId_), {}, SendMode::Reliable);
    DestroyLocal(*view);
    return true;
}

// The callback runs while the object is still whole. The object pointer is fetched and the view
// unregistered before destruction, after which the view must not be touched.
void NetworkViews::DestroyLocal(NetworkView& view) {
    if (view.OnNetworkDestroy) view.OnNetworkDestroy();
    GameObject* object = view.gameObject();
    Forget(view);
    if (object) DestroyImmediate(object);
}

void NetworkViews::OnActorLeft(int actor) {
    // Collected first, because DestroyLocal erases from views_ and would invalidate the loop's
    // iterator.
    std::vector<NetworkView*> gone;
    for (auto& [id, ref] : views_)
        if (NetworkView* v = ref.get(); v && v->instantiated_ && v->owner_ == actor) gone.push_back(v);
    for (NetworkView* v : gone) DestroyLocal(*v);
}

// Instantiated objects are destroyed; other views only lose their registration and stay in the
// scene. Numbering restarts because ids are unique only within a room.
void NetworkViews::OnLocalLeft() {
    std::vector<NetworkView*> all;
    for (auto& [id, ref] : views_)
        if (NetworkView* v = ref.get()) all.push_back(v);
    for (NetworkView* v : all) {
        if (v->instantiated_)
            DestroyLocal(*v);
        else
            Forget(*v);
    }
    views_.clear();
    nextId_ = 1;
}
