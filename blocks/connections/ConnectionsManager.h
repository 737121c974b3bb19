#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "blocks/connections/ConnectionsData.h"
#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Connection;

// The scene's registry of connection points by GUID text, a pure listener of "RegisterConnection"
// and "UnregisterConnection". Its hash and data are what peers compare in online play.
class ConnectionsManager final : public Behaviour {
public:
    // The live registry, or none.
    static ConnectionsManager* Instance();

    float ModificationTime = 0;  // game time of the last change or ClearHash

    Connection* GetConnection(std::string_view guidText) const;
    void ClearHash();
    // Built afresh on every call over the points in ascending ordinal order of their GUID texts:
    // "<guid>:" then "<target>," per outgoing link, then "; ". Also kept as the last hash.
    int32_t GetHash();
    std::string GetHashText() const;
    ConnectionsData GetData() const;
    int32_t lastHash() const { return lastHash_; }
    size_t size() const { return points_.size(); }

    // Direct forms of the two events (the bus handlers call these).
    void Register(Connection& point);
    void Unregister(std::string_view guidText);

    void Awake() override;
    void OnDestroy() override;

private:
    // Ordered by the texts' bytes: GUID texts are ASCII, so this is their ordinal order.
    std::map<std::string, Ref<Connection>, std::less<>> points_;
    int32_t lastHash_ = 0;
    Subscription registerSub_;
    Subscription unregisterSub_;
};
