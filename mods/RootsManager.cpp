#include "mods/RootsManager.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "core/events/RootEventArgs.h"
#include "core/util/Guid.h"

namespace {
Ref<RootsManager>& InstanceRef() {
    static Ref<RootsManager> instance;
    return instance;
}

// GUID texts from outside may come in any case or form; the key is the canonical text.
std::string Key(std::string_view text) {
    const auto g = Guid::Parse(text);
    return g ? g->ToString() : std::string(text);
}
}  // namespace

RootsManager* RootsManager::Instance() { return InstanceRef().get(); }

void RootsManager::Awake() {
    InstanceRef() = this;
    registerSub_ = EventBus::AddListener(
        "RegisterRoot",
        [this](const EventArgs& e) {
            const auto* args = e.As<RootEventArgs>();
            if (!args || !args->Root) return;
            roots_[args->Root->GUID.ToString()] = args->Root;
        },
        this);
}

void RootsManager::OnDestroy() {
    registerSub_.Reset();
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

Root* RootsManager::GetRoot(std::string_view guidText) const {
    const auto it = roots_.find(Key(guidText));
    return it == roots_.end() ? nullptr : it->second.get();
}

void RootsManager::RemoveRoot(std::string_view guidText) { roots_.erase(Key(guidText)); }

std::vector<RootSummary> RootsManager::GetRootsSummaries() const {
    std::vector<RootSummary> out;
    for (const auto& [guid, ref] : roots_) {
        Root* root = ref.get();
        const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
        if (online) out.push_back(RootSummary{online->Id, guid, root->GetHash()});
    }
    return out;
}

std::vector<int32_t> RootsManager::FindWrongRootsAndDeleteExtraRoots(const std::vector<RootSummary>& master) {
    const std::vector<RootSummary> local = GetRootsSummaries();
    Debug::Log("localSummaries: " + std::to_string(local.size()));
    Debug::Log("rootSummaries: " + std::to_string(master.size()));
    std::unordered_map<int32_t, Ref<Root>> byId;
    std::unordered_map<int32_t, int32_t> localHash;
    for (const RootSummary& s : local) {
        byId[s.Id] = GetRoot(s.Guid);
        localHash[s.Id] = s.Hash;
    }
    std::vector<int32_t> wrong;
    for (const RootSummary& r : master) {
        const auto it = byId.find(r.Id);
        if (it == byId.end()) {
            wrong.push_back(r.Id);
            continue;
        }
        Root* root = it->second.get();
        OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
        if (!online) continue;
        online->ToDelete = false;  // listed again: the next miss starts over
        online->ReceivedHash = r.Hash;
        if (root->IsBusy()) {
            Debug::Log("oproot.Root.IsBusy");
            continue;
        }
        if (r.Hash == localHash[r.Id]) continue;
        if (Time::time() - root->ModificationTime > kRecentChange) wrong.push_back(r.Id);
    }
    std::vector<Ref<Root>> extra;
    for (const RootSummary& l : local) {
        const bool listed = std::any_of(master.begin(), master.end(), [&](const RootSummary& r) { return r.Id == l.Id; });
        Root* root = byId[l.Id].get();
        if (!listed && root && !root->IsBusy()) extra.emplace_back(root);
    }
    for (const Ref<Root>& ref : extra) {
        Root* root = ref.get();
        OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
        if (!online) continue;
        if (!online->ToDelete) {
            online->ToDelete = true;
            continue;
        }
        root->DisconnectAllConnections();
        Destroy(root->gameObject());
    }
    return wrong;
}
