#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ConnectionRules;
struct LiftedObjectsArgs;

// Who carries which Roots (by GUID), for every player the local one included: lifted Roots wear
// the Lifted marker; release, delete and departure notices let go of them.
class GravityToolsManager final : public Behaviour {
public:
    static Ref<GravityToolsManager> Instance;

    ConnectionRules* ItemsConnector = nullptr;  // cuts the signal links of deleted Roots; the shared rules when unset

    const std::vector<std::string>& LiftedBy(int32_t actor) { return lifted_[actor]; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLifted(const LiftedObjectsArgs& args);
    void OnReleased(int32_t actor);
    void OnDelete(const LiftedObjectsArgs& args, bool retried);
    void OnPlayerLeft(int32_t actor, bool localIsMaster);
    void Release(int32_t actor, const std::string& guid);

    std::map<int32_t, std::vector<std::string>> lifted_;
    std::array<Subscription, 4> subs_;  // an array: a vector would look copyable
};
