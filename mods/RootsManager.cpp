/*
 * Keeps Roots in a map keyed by canonical GUID text, filled by the "RegisterRoot" listener set up
 * in Awake. The counts, summaries and searches all walk that map. An entry whose Root has gone
 * stays until RemoveRoot or a new registration under its GUID, which is why each walk tests the
 * reference first. The online comparison takes local summaries, matches them with the remote list
 * by id, and then acts on the records that OnlineRoot finds.
 */
#include "mods/RootsManager.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/RootEventArgs.h"
#include "core/util/Guid.h"
#include "engine/platform/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {
Ref<RootsManager>& InstanceRef() {
    static Ref<RootsManager> instance;
    return instance;
}

// GUID texts from outside may come in any case or form; the key is the canonical text.
std::string Key(std::string_view text) {
    // Text that does not parse is looked up unchanged and so misses, because the map's keys come
    // from GUID.ToString().
    const auto g = Guid::Parse(text);
    return g ? g->ToString() : std::string(text);
}

const RootSummary* FindById(const std::vector<RootSummary>& list, int32_t id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const RootSummary& s) { return s.Id == id; });
    // The pointer leads into `list` and holds only while that vector is alive and unchanged.
    return it == list.end() ? nullptr : &*it;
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
            // Assignment, not insertion: a Root registered later under the same GUID takes over
            // the entry.
            roots_[args->Root->GUID.ToString()] = args->Root;
        },
        this);
}

void RootsManager::OnDestroy() {
    // The listener captures `this`, so it is dropped before the object goes.
    registerSub_.Reset();
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

Root* RootsManager::GetRoot(std::string_view guidText) const {
    const auto it = roots_.find(Key(guidText));
    return it == roots_.end() ? nullptr : it->second.get();
}

void RootsManager::RemoveRoot(const Root& root) {
    const auto it = roots_.find(root.GUID.ToString());
    if (it == roots_.end()) return;
    const Root* filed = it->second.get();
    // An entry whose Root is already gone is erased too, since it belongs to nobody.
    if (filed == &root || !filed) roots_.erase(it);
}

std::vector<Root*> RootsManager::GetActiveRoots() const {
    std::vector<Root*> out;
    for (const auto& [guid, ref] : roots_) {
        Root* root = ref.get();
        const Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
        if (body && !body->isKinematic() && !body->IsSleeping()) out.push_back(root);
    }
    return out;
}

int RootsManager::ActiveObjectsCount() {
    const float now = Time::time();
    // Counted at 10.0 s, the number is returned unchanged until 12.0 s, even if bodies fall asleep
    // meanwhile.
    if (now - activeCountTime_ < CountCacheSeconds) return cachedActiveCount_;
    cachedActiveCount_ = static_cast<int>(GetActiveRoots().size());
    activeCountTime_ = now;
    return cachedActiveCount_;
}

int RootsManager::MyObjectsCount() {
    const float now = Time::time();
    if (now - mineCountTime_ < CountCacheSeconds) return cachedMineCount_;
    int mine = 0;
    for (const auto& [guid, ref] : roots_)
        if (const Root* root = ref.get())
            if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get(); online && online->IsMine()) ++mine;
    cachedMineCount_ = mine;
    mineCountTime_ = now;
    return cachedMineCount_;
}

std::vector<RootSummary> RootsManager::GetRootsSummaries() const {
    std::vector<RootSummary> out;
    for (const auto& [guid, ref] : roots_) {
        Root* root = ref.get();
        const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
        if (!online) continue;
        out.push_back({online->Id, guid, root->GetHash()});
    }
    return out;
}

OnlinePlayRoot* RootsManager::OnlineRoot(int32_t id) const {
    // An installed lookup has the last word: when it returns null, the registered Roots are not
    // searched.
    if (FindOnlineRoot) return FindOnlineRoot(id);
    for (const auto& [guid, ref] : roots_)
        if (const Root* root = ref.get())
            if (OnlinePlayRoot* online = root->OnlinePlayRoot.get(); online && online->Id == id) return online;
    return nullptr;
}

std::vector<int32_t> RootsManager::FindWrongRootsAndDeleteExtraRoots(const std::vector<RootSummary>& remote) {
    const std::vector<RootSummary> local = GetRootsSummaries();
    Debug::Log("localSummaries: " + std::to_string(local.size()));
    Debug::Log("rootSummaries: " + std::to_string(remote.size()));
    const float now = Time::time();

    std::vector<int32_t> wrong;
    for (const RootSummary& r : remote) {
        const RootSummary* mine = FindById(local, r.Id);
        if (!mine) {
            wrong.push_back(r.Id);
            continue;
        }
        OnlinePlayRoot* online = OnlineRoot(r.Id);
        // Possible although a local summary exists, because the installed lookup searches a
        // different registry than the summaries came from.
        if (!online) continue;
        // Deleted only when extra at two checks in a row: listed again, the count starts over.
        online->ToDelete = false;
        // Stored before the busy test, so a busy Root still learns the latest remote hash.
        online->ReceivedHash = r.Hash;
        const Root* root = online->Root.get();
        if (root && root->IsBusy()) {
            Debug::Log("oproot.Root.IsBusy");
            continue;
        }
        if (r.Hash == mine->Hash) continue;
        // For a Root changed at 100 s, a differing hash is passed over at 103 s and reported at
        // 106 s. A record without a Root is not reported here.
        if (root && now - root->ModificationTime > RecentChangeSeconds) wrong.push_back(r.Id);
    }

    std::vector<int32_t> extra;
    for (const RootSummary& l : local) {
        if (FindById(remote, l.Id)) continue;
        const OnlinePlayRoot* online = OnlineRoot(l.Id);
        const Root* root = online ? online->Root.get() : nullptr;
        // A busy Root is left out of this round, and its ToDelete mark stays as it was.
        if (online && !(root && root->IsBusy())) extra.push_back(l.Id);
    }
    for (int32_t id : extra) {
        // Looked up again by id, since disconnecting and destroying earlier entries runs between
        // the two loops.
        OnlinePlayRoot* online = OnlineRoot(id);
        if (!online) continue;
        if (!online->ToDelete) {
            online->ToDelete = true;
            continue;
        }
        // Connections are undone while the Root still exists, before its object is destroyed.
        if (Root* root = online->Root.get()) root->DisconnectAllConnections();
        Destroy(online->gameObject());
    }
    return wrong;
}
