/*
 * Keeps the connection points findable by GUID text and turns their outgoing links into a text, a
 * hash or a data record. Points enter and leave through two bus events, whose handlers call
 * Register and Unregister on the shared map. The hash text and the record walk that map in the
 * same order, so they describe the same links.
 */
#include "blocks/connections/ConnectionsManager.h"

#include "core/EventBus.h"
#include "core/connections/Connection.h"
#include "core/events/ConnectionEventArgs.h"
#include "core/events/ConnectionIdEventArgs.h"
#include "core/util/TextHash.h"
#include "engine/scene/Time.h"

namespace {

Ref<ConnectionsManager>& InstanceRef() {
    static Ref<ConnectionsManager> instance;
    return instance;
}

}  // namespace

ConnectionsManager* ConnectionsManager::Instance() { return InstanceRef().get(); }

void ConnectionsManager::Awake() {
    // The registry that woke last becomes the live one.
    InstanceRef() = this;
    registerSub_ = EventBus::AddListener(
        "RegisterConnection",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<ConnectionEventArgs>(); a && a->Connection) Register(*a->Connection);
        },
        this);
    unregisterSub_ = EventBus::AddListener(
        "UnregisterConnection",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<ConnectionIdEventArgs>()) Unregister(a->ConnectionGuid);
        },
        this);
}

void ConnectionsManager::OnDestroy() {
    // Clears the shared reference only if it still points here, so destroying an old registry
    // leaves a newer one in place.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
    registerSub_.Reset();
    unregisterSub_.Reset();
}

void ConnectionsManager::Register(Connection& point) {
    // Registering a GUID text again replaces the point stored under it.
    points_[point.GUID.ToString()] = &point;
    ModificationTime = Time::time();
}

void ConnectionsManager::Unregister(std::string_view guidText) {
    if (auto it = points_.find(guidText); it != points_.end()) points_.erase(it);
    // The time is stamped even when the GUID text was not registered.
    ModificationTime = Time::time();
}

Connection* ConnectionsManager::GetConnection(std::string_view guidText) const {
    const auto it = points_.find(guidText);
    return it == points_.end() ? nullptr : it->second.get();
}

void ConnectionsManager::ClearHash() { ModificationTime = Time::time(); }

std::string ConnectionsManager::GetHashText() const {
    std::string text;
    for (const auto& [guid, ref] : points_) {
        text += guid;
        text += ':';
        // A point whose reference has gone null still contributes its GUID. A point A linked to B
        // and C gives "A:B,C,; ", and one without targets gives "A:; ".
        if (const Connection* point = ref.get()) {
            for (const auto& e : point->OutgoingConnections) {
                if (const Connection* target = e.Connection.get()) {
                    text += target->GUID.ToString();
                    text += ',';
                }
            }
        }
        text += "; ";
    }
    return text;
}

int32_t ConnectionsManager::GetHash() {
    lastHash_ = TextHash::Of(GetHashText());
    return lastHash_;
}

ConnectionsData ConnectionsManager::GetData() const {
    ConnectionsData d;
    for (const auto& [guid, ref] : points_) {
        // Indexing creates the entry before any target is found, so points without links appear
        // with an empty list, as they do in the hash text.
        std::vector<std::string>& targets = d.Data[guid];
        if (const Connection* point = ref.get())
            for (const auto& e : point->OutgoingConnections)
                if (const Connection* target = e.Connection.get()) targets.push_back(target->GUID.ToString());
    }
    return d;
}
