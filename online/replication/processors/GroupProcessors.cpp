/*
 * Applies the master's table of Root groups to the local GroupsManager. Registration hands
 * OnlinePlayManager a factory; when the event arrives, the handler unpacks a count and four
 * parallel lists, ignores the message unless the current master sent it, then makes three passes
 * over the lists. Roots and owners that already match the message are left untouched.
 */
#include "online/replication/processors/GroupProcessors.h"

#include "core/components/OnlinePlayRoot.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"

namespace {

// 72: the master's groups. Hashes first (each group checks itself against it a second later),
// then every listed Root into its group, then the owners.
class GroupsSyncEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        session_detail::Content in(code, content);
        const std::optional<int32_t> count = in.Int(0);
        NetIntArray ids, owners, hashes;
        NetIntArrays roots;
        // A zero count is a complete message of one element: the lists stay empty and the passes
        // below do nothing. Otherwise the pointers are dereferenced only after Ok has accepted all
        // five elements.
        if (count && *count != 0) {
            const NetIntArray* i = in.At<NetIntArray>(1, "group ids");
            const NetIntArray* o = in.At<NetIntArray>(2, "owners");
            const NetIntArrays* r = in.At<NetIntArrays>(3, "root ids");
            const NetIntArray* h = in.At<NetIntArray>(4, "hashes");
            if (!in.Ok(5)) return;
            ids = *i, owners = *o, roots = *r, hashes = *h;
        } else if (!in.Ok(1)) {
            return;
        }
        const OnlinePlayManager* m = OnlinePlayManager::Instance();
        GroupsManager* groups = GroupsManager::Instance();
        if (!m || sender != m->MasterClientActor() || !groups) return;
        // Parallel lists: an index past the group ids names no group.
        for (size_t k = 0; k < hashes.size() && k < ids.size(); ++k)
            if (OnlineRootGroup* group = groups->GetGroup(ids[k])) {
                group->MasterHash = hashes[k];
                group->RestartHashCheck();
            }
        const OnlinePlayRootsManager* registry = OnlinePlayRootsManager::Instance();
        // With ids {7, 9} and roots {{1, 2}, {3}}, Roots 1 and 2 go to group 7 and Root 3 to group
        // 9. A Root not registered here, or already in its group, is skipped.
        for (size_t k = 0; k < roots.size() && k < ids.size(); ++k)
            for (int32_t rootId : roots[k])
                if (const OnlinePlayRoot* online = registry ? registry->GetRoot(rootId) : nullptr;
                    online && online->GroupId != ids[k])
                    groups->SetGroup(rootId, ids[k]);
        for (size_t k = 0; k < owners.size() && k < ids.size(); ++k)
            if (const OnlineRootGroup* group = groups->GetGroup(ids[k]); group && group->GetOwnerActor() != owners[k])
                groups->SetOwner(ids[k], owners[k]);
    }
};

}  // namespace

void GroupProcessors::Register() {
    OnlinePlayManager::RegisterProcessor(OnlinePlayManager::MasterSendsGroupsInfoEvent,
                                         [] { return std::make_unique<GroupsSyncEventHandler>(); });
}
