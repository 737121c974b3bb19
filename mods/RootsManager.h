#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>
#include <unordered_map>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "mods/RootSummary.h"

class Root;

// The registry of Roots by GUID text; files a Root when it hears "RegisterRoot".
class RootsManager final : public Behaviour {
public:
    static RootsManager* Instance();

    Root* GetRoot(std::string_view guidText) const;
    void RemoveRoot(std::string_view guidText);  // a missing entry is ignored
    size_t Count() const { return roots_.size(); }

    // Seconds of game time a changed Root is left out of the check (it may still be in transit).
    static constexpr float kRecentChange = 5.0f;
    // One summary per registered Root that has an online record.
    std::vector<RootSummary> GetRootsSummaries() const;
    // Against the master's summaries: the online ids to ask the master about (missing here, or a
    // different hash and idle for 5 s). Each master summary's hash is stored on its online Root.
    // A Root the master lacks is marked, and destroyed when it is still missing at the next check.
    std::vector<int32_t> FindWrongRootsAndDeleteExtraRoots(const std::vector<RootSummary>& master);

    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<std::string, Ref<Root>> roots_;
    Subscription registerSub_;
};
