/*
 * Brings a client's copy of a Root back in line with the master's by comparing hashes from coarse
 * to fine, so that full data travels only where something differs. A client reports wrong Roots,
 * gets root data and chunk hashes, asks for the differing chunks, gets item hashes, and asks for
 * the differing items. The joint runs beside this: root data carries a joint hash, and a mismatch
 * makes the client ask for the same data with the joint. Handlers keep no state between messages;
 * what has been learned lives in the Root, its cached hashes and ReceivedHash.
 */
#include "online/replication/processors/RepairProcessors.h"

#include <algorithm>
#include <array>

#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "core/bearings/JointData.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/records/MultiblockData.h"
#include "engine/net/CustomTypes.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/replication/RootJointRestore.h"
#include "online/session/GroupsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"

namespace {

using session_detail::Content;
using session_detail::Drop;
using Address = std::array<int32_t, 3>;

OnlinePlayManager* Manager() { return OnlinePlayManager::Instance(); }

// False also when there is no manager. A true result therefore proves that Manager() is not null,
// and the master's handlers call RaiseTo on that strength.
bool IsMaster() {
    const OnlinePlayManager* m = Manager();
    return m && m->IsMasterClient();
}

// Answers and repairs count only from the room's current master.
bool FromMaster(int sender) {
    // The master is looked up when the message is handled, so an answer from a master that has
    // been replaced since no longer matches. A true result also proves that the manager exists.
    const OnlinePlayManager* m = Manager();
    return m && sender == m->MasterClientActor();
}

// Finding the online part is not enough: its Root is a separate reference that can be empty, so
// the callers that need the Root test both.
OnlinePlayRoot* FindOnline(int32_t id) {
    const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
    return roots ? roots->GetRoot(id) : nullptr;
}

const char* Flag(bool v) { return v ? "True" : "False"; }

// Makes the Root's group check its hashes anew after a repair step or a new master hash. Without a
// groups manager or a matching group it does nothing.
void RestartGroupCheck(const OnlinePlayRoot& online) {
    if (GroupsManager* groups = GroupsManager::Instance())
        if (OnlineRootGroup* group = groups->GetGroup(online.GroupId)) group->RestartHashCheck();
}

// The array on the wire can have any length, so the size is checked before indexing: {4, 0, -2}
// becomes an address, {4, 0} gives nullopt.
std::optional<Address> ToAddress(const NetIntArray& v) {
    if (v.size() != 3) return std::nullopt;
    return Address{v[0], v[1], v[2]};
}

// Nullopt has two causes: the element is not an int array, or it does not hold three numbers. The
// callers test Ok first and then the address itself, which catches the wrong length.
std::optional<Address> AddressAt(Content& in, size_t i) {
    const NetIntArray* v = in.At<NetIntArray>(i, "chunk address");
    if (!v) return std::nullopt;
    return ToAddress(*v);
}

// Every entry a three-int address; one bad entry makes the whole list bad.
std::optional<std::vector<Address>> AddressesAt(Content& in, size_t i) {
    const NetIntArrays* v = in.At<NetIntArrays>(i, "chunk addresses");
    if (!v) return std::nullopt;
    // An empty list is valid and comes back as an empty vector; nullopt is kept for bad content.
    std::vector<Address> out;
    for (const NetIntArray& a : *v) {
        const std::optional<Address> address = ToAddress(a);
        if (!address) return std::nullopt;
        out.push_back(*address);
    }
    return out;
}

// The reverse of ToAddress, in the same order of the three numbers.
NetIntArray Wire(const Address& a) { return {a[0], a[1], a[2]}; }

std::string Joined(const Address& a) {
    return std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]);
}


// ---- master side --------------------------------------------------------------------------------

// 46: the client's wrong Roots; each gets its root data and chunk hashes.
class ChunkHashesCheckProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const NetIntArray* ids = in.At<NetIntArray>(0, "root ids");
        if (!in.Ok(1)) return;
        Debug::Log("client send check result event. result length " + std::to_string(ids->size()));
        OnlinePlayManager* m = Manager();
        if (!IsMaster() || ids->empty()) return;
        for (int32_t id : *ids) {
            OnlinePlayRoot* online = FindOnline(id);
            Root* root = online ? online->Root.get() : nullptr;
            // A missing or busy Root skips only its own turn; the other ids in the list are still
            // answered.
            if (!root || root->IsBusy()) {
                Debug::Log("NO OPROOT FOUND " + std::to_string(id) + " or it is busy: " + Flag(root && root->IsBusy()));
                continue;
            }
            const Root::ChunkHashes chunks = root->GetChunksHashes();
            root->GetJointHash();
            root->GetHash();
            Debug::Log("raise MasterSendListOfChunkHashesEvent " + std::to_string(chunks.Addresses.size()));
            // Root data goes out without the joint, but with the joint's hash. The client compares
            // that hash and asks for the joint separately if it differs, so joint data is not sent
            // for Roots whose joint agrees.
            m->RaiseTo(OnlinePlayManager::MasterSendRootDataEvent, RepairProcessors::RootData(*online, false), sender);
            // The message has two shapes, and the flag tells the receiver which one to expect: a
            // Root with id 7 and no chunks gives {7, false}, one with chunks gives {7, true,
            // addresses, hashes}. The addresses and hashes belong together by index.
            NetArray list{NetValue(id), NetValue(!chunks.Addresses.empty())};
            if (!chunks.Addresses.empty()) {
                NetIntArrays addresses;
                for (const auto& a : chunks.Addresses) addresses.push_back(Wire(a));
                list.emplace_back(std::move(addresses));
                list.emplace_back(NetIntArray(chunks.Hashes));
            }
            m->RaiseTo(OnlinePlayManager::MasterSendListOfChunkHashesEvent, NetValue(std::move(list)), sender);
        }
    }
};

// 62: the client's wrong chunks; each answered with its items' hashes while the answers so far
// list fewer than about 9001 items (the rest waits for a later check).
class WrongChunksEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        const std::optional<std::vector<Address>> addresses = AddressesAt(in, 1);
        if (!in.Ok(2)) return;
        if (!addresses) return Drop(code, "bad chunk address");
        Debug::Log("client send list of wrong chunks event. rootid " + std::to_string(*id) + " wrongaddresses.length " +
                   std::to_string(addresses->size()));
        OnlinePlayManager* m = Manager();
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (!IsMaster() || !root || root->IsBusy()) return;
        size_t listed = 0;
        for (const Address& a : *addresses) {
            // The limit is tested between chunks and never inside one. With 9000 items listed, a
            // next chunk of 500 is still sent whole, which makes 9500, and then the loop stops.
            // Half a chunk's list would look to the client as if the master lacked the other
            // items, and the client deletes such items.
            if (listed >= RepairProcessors::kMaxListedItems) break;
            // A chunk gone since the client's check is skipped; the next check sorts it out.
            RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress(a[0], a[1], a[2]);
            if (!chunk) continue;
            NetStringArray guids;
            NetIntArray hashes;
            // Both lists are filled in step, so index i means the same item in each; the receiver
            // drops the message if their lengths differ. A chunk without items still sends two
            // empty lists, which tells the client that the master has nothing there.
            for (MultiBlock* item : chunk->GetMultiBlocks()) {
                guids.push_back(item->GUID.ToString());
                hashes.push_back(item->GetHash());
            }
            listed += guids.size();
            // The order id, GUIDs, hashes, address is the one ChunkMultiblockHashesProcessor reads
            // by index, so the two must change together.
            m->RaiseTo(OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent,
                       NetValue(NetArray{NetValue(*id), NetValue(std::move(guids)), NetValue(std::move(hashes)),
                                         NetValue(Wire(a))}),
                       sender);
        }
    }
};

// 48: the client's wrong items of one chunk; answered with their data.
class WrongMultiblocksRequestProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        const std::optional<NetStringArray> guids = in.Texts(1);
        const std::optional<Address> address = AddressAt(in, 2);
        if (!in.Ok(3)) return;
        if (!address) return Drop(code, "bad chunk address");
        Debug::Log("client send list of wrong multiblocks event. rootid " + std::to_string(*id) + " wrongguids.length " +
                   std::to_string(guids->size()) + " chunkaddress " + Joined(*address));
        OnlinePlayManager* m = Manager();
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (!IsMaster() || !root || root->IsBusy()) return;
        NetArray data;
        // A chunk that no longer exists leaves the data empty, and the answer is sent all the
        // same.
        if (RootChunkMesh* chunk = root->MeshCombiner->GetChunkByAddress((*address)[0], (*address)[1], (*address)[2]))
            for (MultiBlock* item : chunk->GetMultiBlocks()) {
                // The walk goes over the chunk's items, not over the request, so a requested GUID
                // that is not in this chunk is silently left out. GUIDs are compared as text,
                // which works because the hash list sent earlier was written with the same
                // ToString.
                if (std::find(guids->begin(), guids->end(), item->GUID.ToString()) == guids->end()) continue;
                // An item for which no network record can be made is left out of the answer.
                if (std::optional<NetCustom> record = CustomTypes::Make(item->GetData())) data.emplace_back(*record);
                item->AddActorToList(sender);
            }
        Debug::Log("raiseevent MasterSendListOfMultiblocksDataEvent " + std::to_string(data.size()));
        m->RaiseTo(OnlinePlayManager::MasterSendListOfMultiblocksDataEvent,
                   NetValue(NetArray{NetValue(*id), NetValue(Wire(*address)), NetValue(std::move(data))}), sender);
    }
};

// 63: a client whose joint hash of a Root is wrong asks for the Root with its joint.
class RootSyncRequestHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        if (!in.Ok(1)) return;
        OnlinePlayRoot* online = FindOnline(*id);
        if (!IsMaster() || !online || !online->Root) return;
        // Passing true sets the first element of the answer. The receiver then restores the joint,
        // or removes its own if the joint element is empty.
        Manager()->RaiseTo(OnlinePlayManager::MasterSendRootDataEvent, RepairProcessors::RootData(*online, true), sender);
    }
};

// 59: a fresh hash of one Root (nothing sends it; answered all the same).
class RootHashRequestHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        if (!in.Ok(1)) return;
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (!root) return;
        // GetHash may otherwise answer from cached chunk hashes, and the reply would not be fresh.
        // The master role is not tested here; the receiver accepts the answer only from the
        // master.
        root->ClearCachedHashesForAllChunks();
        Manager()->RaiseTo(OnlinePlayManager::RespondWithNewHashEvent,
                           NetValue(NetArray{NetValue(*id), NetValue(root->GetHash())}), sender);
    }
};

// ---- client side --------------------------------------------------------------------------------

// 60: the hash asked for with 59; only the master's hash is the one to agree with.
class RootHashEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        const std::optional<int32_t> hash = in.Int(1);
        if (!in.Ok(2) || !FromMaster(sender)) return;
        OnlinePlayRoot* online = FindOnline(*id);
        if (!online) return;
        // The hash is only stored here. It must be in place before the group check restarts, since
        // that check is what follows up on it.
        online->ReceivedHash = *hash;
        RestartGroupCheck(*online);
    }
};

// 61: the master's chunk hashes of a Root; the client deletes what the master lacks (at the second
// time) and asks for the chunks that differ or that it lacks, 25 at most.
class ChunkHashesProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        const std::optional<bool> hasChunks = in.Bool(1);
        std::vector<Address> addresses;
        NetIntArray hashes;
        // Mirrors the two shapes of the master's message. Without chunks both lists stay empty and
        // still go through the comparison, where all chunks this client has count as extra.
        if (hasChunks && *hasChunks) {
            const std::optional<std::vector<Address>> a = AddressesAt(in, 2);
            const NetIntArray* h = in.At<NetIntArray>(3, "chunk hashes");
            // Ok comes before any use of h, because At gives null for an element that is missing
            // or has the wrong type.
            if (!in.Ok(4)) return;
            if (!a || a->size() != h->size()) return Drop(code, "bad chunk addresses");
            addresses = *a;
            hashes = *h;
        } else if (!in.Ok(2)) {
            return;
        }
        if (!FromMaster(sender)) return;
        Debug::Log("master send list of chunk hashes event. hashes.length " + std::to_string(hashes.size()) +
                   " addresses.length " + std::to_string(addresses.size()));
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (!root) {
            Debug::Log("no oproot ??");
            return;
        }
        if (root->IsBusy()) return;
        const std::vector<Address> wrong = root->CompareChunksHashesAndRemoveExtra(addresses, hashes);
        // With no chunk to ask about, the repair ends here and the group is checked again at once.
        // Otherwise that is left to the item hashes that come back, whose handler restarts the
        // check itself.
        if (wrong.empty()) {
            RestartGroupCheck(*online);
            return;
        }
        NetIntArrays ask;
        // With 60 wrong chunks the first 25 are asked for. The other 35 are not remembered here
        // and have to turn up again in a later comparison.
        for (size_t i = 0; i < wrong.size() && i < RepairProcessors::kMaxWrongChunks; ++i) ask.push_back(Wire(wrong[i]));
        Manager()->Raise(OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent,
                         NetValue(NetArray{NetValue(*id), NetValue(std::move(ask))}), ReceiverGroup::MasterClient);
    }
};

// 47: the master's item hashes of one chunk; the client deletes what the master lacks (at the
// second time) and asks for the items that differ or that it lacks.
class ChunkMultiblockHashesProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        const std::optional<int32_t> id = in.Int(0);
        const std::optional<NetStringArray> guids = in.Texts(1);
        const NetIntArray* hashes = in.At<NetIntArray>(2, "item hashes");
        const std::optional<Address> address = AddressAt(in, 3);
        if (!in.Ok(4)) return;
        if (!address || guids->size() != hashes->size()) return Drop(code, "bad item hashes");
        if (!FromMaster(sender)) return;
        OnlinePlayManager* m = Manager();
        // Captures by reference, which holds because it is called only inside OnEvent. The manager
        // needs no test in it, as FromMaster has already passed.
        auto ask = [&](NetStringArray list) {
            m->Raise(OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent,
                     NetValue(NetArray{NetValue(*id), NetValue(std::move(list)), NetValue(Wire(*address))}),
                     ReceiverGroup::MasterClient);
        };
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (!root) {
            Debug::Log("no oproot ??");
            // Without a Root there are no local items to compare with, so all the listed items are
            // asked for.
            ask(*guids);
            return;
        }
        if (root->IsBusy()) return;
        std::vector<std::string> wrong = root->CompareMultiblocksHashesAndRemoveExtraInChunk(*address, *guids, *hashes);
        // An empty request is not sent. The group check restarts in either case, since the
        // comparison may have removed items even when none was wrong.
        if (!wrong.empty()) ask(NetStringArray(std::move(wrong)));
        RestartGroupCheck(*online);
    }
};

// The joint of a Root hung on a bearing is back: the carrying block gets it on its side.
void BearingRestored(const JointData& data, Ref<Root> rootRef, Ref<MultiBlock> attached, ConfigurableJoint& joint) {
    // Called back by RootJointRestore once the joint exists. The Root is held by a Ref and tested
    // again here, since it may be gone by that time.
    Root* root = rootRef.get();
    if (!root) return;
    root->MultiblockAttachedToBearing = attached;
    MultiblocksManager* registry = MultiblocksManager::Instance();
    if (MultiBlock* carrier = registry ? registry->GetMultiBlock(data.MultiblockGuid) : nullptr) {
        // The index comes from the network. For a carrier with four blocks 0 to 3 are accepted,
        // while 4 and -1 are logged and skipped; the restored Root's own hash is still cleared
        // below.
        if (data.BlockIndex < 0 || static_cast<size_t>(data.BlockIndex) >= carrier->Blocks.size()) {
            Debug::LogWarning("bearing joint: block index " + std::to_string(data.BlockIndex) + " out of range, skipped");
        } else if (Block* block = carrier->Blocks[static_cast<size_t>(data.BlockIndex)].get()) {
            block->SetJointBySide(data.Side, &joint);
            if (Root* carrying = carrier->Root.get()) {
                auto& list = carrying->BearingJoints;
                // The carrying Root may already list this joint, so it is added only if no entry
                // points to it.
                if (std::none_of(list.begin(), list.end(), [&](const Ref<ConfigurableJoint>& j) { return j.get() == &joint; }))
                    list.emplace_back(&joint);
            }
            // The carrier's block has just been given a joint, so its cached hash must not outlive
            // the change.
            carrier->ClearCachedHash();
        }
    }
    // Stands outside the carrier's branch: the Root itself was changed above, so its hash has to
    // be taken anew even when no carrier was found.
    root->ClearCachedHash(true);
}

// The joint of a suspension's second part is back: both halves know each other again, and the
// group's owner is asked for full states (its copy moved while ours was held).
void SuspensionRestored(const JointData& data, Ref<OnlinePlayRoot> onlineRef, Ref<MultiBlock> firstRef,
                        Ref<MultiBlock> secondRef, ConfigurableJoint& joint) {
    OnlinePlayRoot* online = onlineRef.get();
    Root* root = online ? online->Root.get() : nullptr;
    MultiBlock* first = firstRef.get();
    MultiBlock* second = secondRef.get();
    // All three must still exist before the first link is set; otherwise one half would point to
    // the other without being known in return.
    if (!root || !first || !second) return;
    SuspensionSecondBase* base = second->GetComponentInChildren<SuspensionSecondBase>(true);
    Suspension* suspension = first->GetComponentInChildren<Suspension>(true);
    // The base and the suspension are looked up independently, and either can be missing. A
    // missing base is written as null, here and in the fields below, so that no link to an earlier
    // base stays behind.
    root->SuspensionSecondBase = base;
    if (suspension) {
        suspension->SavedAnchor = data.SavedAnchor;
        suspension->Send = false;
        suspension->SecondBaseGUID = data.SecondBaseMultiblockGuid;
        suspension->SecondBaseTransform = base ? base->transform() : nullptr;
        suspension->SpringEnd = base ? base->SpringEnd : nullptr;
        suspension->ConfigurableJoint = &joint;
    }
    // The link back. If the first half has no suspension this sets null, which also clears an old
    // link.
    if (base) base->FirstBase = suspension;
    // The joint is listed with the Root of the first half, the one that carries, and not with the
    // Root being restored.
    if (Root* carrying = first->Root.get()) carrying->SuspensionJoints.emplace_back(&joint);
    first->ClearCachedHash();
    root->ClearCachedHashDelayed();
    GroupsManager* groups = GroupsManager::Instance();
    const OnlineRootGroup* group = groups ? groups->GetGroup(online->GroupId) : nullptr;
    // Sent to the owner of the group, who need not be the master. It goes out last, when the links
    // are set and the joint is known on both sides.
    if (OnlinePlayManager* m = Manager(); m && group)
        m->RaiseTo(OnlinePlayManager::ForceStateSendEvent, NetValue(online->Id), group->GetOwnerActor());
}

// 64: the master's data of one Root: pose, owner, hash and, when asked for, its joint. A Root the
// client lacks is made; a busy one is left for the next check.
class RootDataEventHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Content in(code, content);
        // The thirteen elements are read in exactly the order in which RepairProcessors::RootData
        // writes them; a change to one side needs the same change on the other.
        const std::optional<bool> jointIncluded = in.Bool(0);
        std::optional<JointData> joint;
        // An empty element is valid and means that no joint came along, either because none was
        // asked for or because the Root has none. A filled element that is not joint data drops
        // the message, so from here on an unset joint means just that. A message too short to have
        // this element fails at Ok below.
        if (const NetValue* v = Element(content, 1); v && !v->Is<std::monostate>()) {
            joint = CustomTypes::Read<JointData>(*v);
            if (!joint) return Drop(code, "bad joint data");
        }
        const std::optional<Vector3> savedAnchor = in.Vec3(2);
        const std::optional<Vector3> relativePosition = in.Vec3(3);
        const std::optional<Quaternion> relativeRotation = in.Quat(4);
        const std::optional<int32_t> hash = in.Int(5);
        const std::optional<int32_t> groupId = in.Int(6);
        const std::optional<int32_t> owner = in.Int(7);
        const std::optional<int32_t> id = in.Int(8);
        const std::optional<std::string> guid = in.Guid(9);
        const std::optional<int32_t> jointHash = in.Int(10);
        const std::optional<Vector3> position = in.Vec3(11);
        const std::optional<Quaternion> rotation = in.Quat(12);
        if (!in.Ok(13)) return;
        if (!FromMaster(sender)) return;
        Debug::Log("Master send root data");
        OnlinePlayManager* m = Manager();
        OnlinePlayRoot* online = FindOnline(*id);
        Root* root = online ? online->Root.get() : nullptr;
        if (root && root->IsBusy()) {
            // Building a second Root under the same GUID and id would leave two; ask again later.
            Debug::Log("root " + std::to_string(*id) + " is busy, root data dropped");
            return;
        }
        if (!root) {
            GameObject* object = GameObject::Create("object");
            Rigidbody* body = object->AddComponent<Rigidbody>();
            // Physics moves the body only on the owner's machine. With owner 3, player 3 gets a
            // dynamic body and the others a kinematic one.
            body->SetIsKinematic(m->LocalActorNumber() != *owner);
            Debug::Log(std::string("newRoot.Rigidbody.isKinematic ") + Flag(body->isKinematic()));
            Root* made = object->AddComponent<Root>();
            made->GUID = SerializableGuid(*Guid::Parse(*guid));
            made->SavedAnchor = *savedAnchor;
            made->RelativePosition = *relativePosition;
            made->RelativeRotation = *relativeRotation;
            // The GUID and the anchor values are set before the two events, so that their
            // listeners find a filled Root. RegisterRoot is dispatched first and OnNewRootCreated
            // second.
            RootEventArgs reg;
            reg.Root = made;
            EventBus::DispatchEvent("RegisterRoot", reg);
            NewRootCreatedEventArgs created;
            created.RootObject = object;
            created.OnlineId = *id;
            created.FromNetwork = true;
            created.OwnerActor = *owner;
            created.GroupId = *groupId;
            created.HasRootData = true;
            created.RootDataNumber = *hash;
            EventBus::DispatchEvent("OnNewRootCreated", created);
            // The pose is set after both events have been dispatched. This path ends without
            // looking at the joint; the next root data finds an existing Root and compares the
            // joint hash then.
            object->transform()->SetPositionAndRotation(*position, *rotation);
            return;
        }
        root->SavedAnchor = *savedAnchor;
        root->RelativePosition = *relativePosition;
        root->RelativeRotation = *relativeRotation;
        online->ReceivedHash = *hash;
        // The group is looked up by the id this client already holds for the Root; the group id in
        // the message is used only for a Root made above.
        if (GroupsManager* groups = GroupsManager::Instance()) groups->SetOwner(online->GroupId, *owner);
        Debug::Log("oproot && not busy");
        if (*jointIncluded) {
            Debug::Log("jointHashWrong");
            // While a restore is running, a second answer with the joint does not start another
            // one; the rest of the data is still applied.
            if (!online->RestoringJoint) RestoreJoint(*online, joint, *position, *rotation);
        } else {
            Debug::Log("!jointHashWrong");
            // Compared only when the joint was not included. After data with the joint a restore
            // may still be running, and comparing then would ask for the same joint again.
            if (*jointHash != root->GetJointHash()) {
                Debug::Log("raise ClientRequestRootDataEvent, jointHashWrong - true");
                m->Raise(OnlinePlayManager::ClientRequestRootDataEvent, NetValue(NetArray{NetValue(*id), NetValue(true)}),
                         ReceiverGroup::MasterClient);
            }
        }
        // The cached hash goes first and the check restarts after it, so that the check works with
        // a hash taken after the changes above.
        root->ClearCachedHash(true);
        RestartGroupCheck(*online);
    }

private:
    // Null if the content is not an array or has no element i. The pointer reaches into content
    // and must not outlive it.
    static const NetValue* Element(const NetValue& content, size_t i) {
        const NetArray* a = content.Get<NetArray>();
        return a && i < a->size() ? &(*a)[i] : nullptr;
    }

    static void RestoreJoint(OnlinePlayRoot& online, const std::optional<JointData>& joint, const Vector3& position,
                             const Quaternion& rotation) {
        MultiblocksManager* registry = MultiblocksManager::Instance();
        auto find = [&](const std::string& g) { return registry ? registry->GetMultiBlock(g) : nullptr; };
        // Reached only with data that was meant to include the joint, so an empty one means that
        // the master's Root has no joint, and the local one has to go.
        if (!joint) {
            RootJointRestore::RemoveOwnJoint(online, "removing: ", "removed ");
            return;
        }
        const JointData& data = *joint;
        // The type decides which GUIDs count: type 1 is a suspension and needs both base GUIDs,
        // type 0 a bearing and needs the item attached to it.
        if (data.Type == 1) {
            MultiBlock* first = find(data.FirstBaseMultiblockGuid);
            MultiBlock* second = find(data.SecondBaseMultiblockGuid);
            // With one half missing nothing is started and the present joint stays as it is. The
            // joint hashes then still differ, so later root data can ask for the joint again.
            if (!first || !second) {
                Debug::Log("suspension halves not found, cant restore suspension joint");
                return;
            }
            Ref<OnlinePlayRoot> onlineRef(&online);
            // The callback keeps its own copy of the joint data, because the original belongs to
            // OnEvent and ends with it. The objects are held by Ref so that they can be tested
            // when the callback runs.
            RootJointRestore::Start(data, online, position, rotation,
                                    [data, onlineRef, firstRef = Ref<MultiBlock>(first),
                                     secondRef = Ref<MultiBlock>(second)](ConfigurableJoint& j) {
                                        SuspensionRestored(data, onlineRef, firstRef, secondRef, j);
                                    });
        } else if (data.Type == 0) {
            Debug::Log("restoring bearing joint, mbab = " + data.MultiblockAttachedToBearingGuid);
            MultiBlock* attached = find(data.MultiblockAttachedToBearingGuid);
            if (!attached) {
                Debug::Log("no mb attached to bearing found, cant restore bearing joint");
                return;
            }
            Ref<Root> rootRef(online.Root.get());
            RootJointRestore::Start(data, online, position, rotation,
                                    [data, rootRef, attachedRef = Ref<MultiBlock>(attached)](ConfigurableJoint& j) {
                                        BearingRestored(data, rootRef, attachedRef, j);
                                    });
        } else {
            Debug::LogWarning("joint data of unknown type " + std::to_string(data.Type) + ", skipped");
        }
    }
};

// T needs a constructor without arguments. The factory makes a new handler whenever it is called.
template <class T> void Add(uint8_t code) {
    OnlinePlayManager::RegisterProcessor(code, [] { return std::make_unique<T>(); });
}

}  // namespace

// Writes the message that RootDataEventHandler reads. Without a Root the fields taken from it fall
// back to zero values and an empty GUID, while the id, group and pose still come from the online
// part.
NetValue RepairProcessors::RootData(OnlinePlayRoot& online, bool withJoint) {
    Root* root = online.Root.get();
    NetValue joint;
    // The joint element stays empty if it was not asked for, if the Root has no joint data or if
    // no record can be made of it. The flag in front of it still says whether it was asked for, so
    // the receiver can tell "not sent" from "none there".
    if (withJoint && root)
        if (const std::optional<JointData> data = root->GetJointData())
            if (std::optional<NetCustom> record = CustomTypes::Make(*data)) joint = NetValue(*record);
    GroupsManager* groups = GroupsManager::Instance();
    const OnlineRootGroup* group = groups ? groups->GetGroup(online.GroupId) : nullptr;
    const Transform* t = online.transform();
    return NetValue(NetArray{NetValue(withJoint), joint, NetValue(root ? root->SavedAnchor : Vector3()),
                             NetValue(root ? root->RelativePosition : Vector3()),
                             NetValue(root ? root->RelativeRotation : Quaternion()), NetValue(root ? root->GetHash() : 0),
                             NetValue(online.GroupId), NetValue(group ? group->GetOwnerActor() : -1), NetValue(online.Id),
                             NetValue(root ? root->GUID.ToString() : std::string()),
                             NetValue(root ? root->GetJointHash() : 0), NetValue(t->position()), NetValue(t->rotation())});
}

// Master and client handlers are registered together whatever the role of this machine, as the
// role is looked up while a message is handled. A change of master therefore needs no new
// registration.
void RepairProcessors::Register() {
    Add<ChunkHashesCheckProcessor>(OnlinePlayManager::ClientSendCheckResultEvent);
    Add<ChunkMultiblockHashesProcessor>(OnlinePlayManager::MasterSendListOfMultiblocksHashesEvent);
    Add<WrongMultiblocksRequestProcessor>(OnlinePlayManager::ClientSendListOfWrongMultiblocksEvent);
    Add<RootHashRequestHandler>(OnlinePlayManager::RequestNewHashEvent);
    Add<RootHashEventHandler>(OnlinePlayManager::RespondWithNewHashEvent);
    Add<ChunkHashesProcessor>(OnlinePlayManager::MasterSendListOfChunkHashesEvent);
    Add<WrongChunksEventHandler>(OnlinePlayManager::ClientSendListOfWrongChunkHashesEvent);
    Add<RootSyncRequestHandler>(OnlinePlayManager::ClientRequestRootDataEvent);
    Add<RootDataEventHandler>(OnlinePlayManager::MasterSendRootDataEvent);
}
