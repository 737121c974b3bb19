#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "mods/RootSummary.h"

class OnlinePlayRoot;
class Root;

// The registry of Roots by GUID text; files a Root when it hears "RegisterRoot". Online, it gives
// the room's per-Root summaries and compares them with the master's.
class RootsManager final : public Behaviour {
public:
    static RootsManager* Instance();

    // The online Root with that id in the replication's registry (installed by the composition
    // root); unset, the registered Roots' own online records are searched.
    static inline std::function<OnlinePlayRoot*(int32_t id)> FindOnlineRoot;

    static constexpr float CountCacheSeconds = 2.0f;
    // A Root changed this recently may still be on its way from the master.
    static constexpr float RecentChangeSeconds = 5.0f;

    Root* GetRoot(std::string_view guidText) const;
    // Drops the entry of `root`'s GUID only while it is `root`'s: a later Root filed under the same
    // GUID stays.
    void RemoveRoot(const Root& root);
    size_t RootsCount() const { return roots_.size(); }
    size_t Count() const { return roots_.size(); }

    // Registered Roots whose body exists, is not kinematic and is not sleeping.
    std::vector<Root*> GetActiveRoots() const;
    // Both counts are reused for CountCacheSeconds of game time (they read 0 until then).
    int ActiveObjectsCount();
    int MyObjectsCount();

    // One per registered Root that has an online record, in GUID order.
    std::vector<RootSummary> GetRootsSummaries() const;
    // The ids to ask the master for again; local Roots the master lacks are marked, and destroyed
    // when found extra a second time.
    std::vector<int32_t> FindWrongRootsAndDeleteExtraRoots(const std::vector<RootSummary>& remote);

    void Awake() override;
    void OnDestroy() override;

private:
    OnlinePlayRoot* OnlineRoot(int32_t id) const;

    std::map<std::string, Ref<Root>> roots_;
    Subscription registerSub_;
    int cachedActiveCount_ = 0;
    float activeCountTime_ = 0;
    int cachedMineCount_ = 0;
    float mineCountTime_ = 0;
};
