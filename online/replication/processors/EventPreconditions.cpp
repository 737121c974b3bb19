#include "online/replication/processors/EventPreconditions.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/Root.h"
#include "core/bearings/JointData.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/util/Guid.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/net/CustomTypes.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/detail/Content.h"
#include "player/characters/CharacterCatalogue.h"

namespace {

using M = OnlinePlayManager;
using session_detail::Finite;

// Requests only the master answers.
constexpr uint8_t kOnMaster[] = {M::ClientSendCheckResultEvent,           M::ClientSendListOfWrongMultiblocksEvent,
                                 M::ClientAsksForConnectionsInfoEvent,    M::ClientSendListOfWrongChunkHashesEvent,
                                 M::ClientRequestRootDataEvent,           M::ClientAsksForCharactersHashesEvent,
                                 M::ClientAsksMasterForCharacterInfoEvent};
// Answers and settings that count only when the current master sent them.
constexpr uint8_t kFromMaster[] = {M::MasterSendListOfMultiblocksHashesEvent,
                                   M::MasterSendListOfMultiblocksDataEvent,
                                   M::MasterSendsConnectionsInfoEvent,
                                   M::PhysicsSettingsChangeEvent,
                                   M::RespondWithNewHashEvent,
                                   M::MasterSendListOfChunkHashesEvent,
                                   M::MasterSendRootDataEvent,
                                   M::MasterSendCharactersHashesEvent,
                                   M::MasterSendsGroupsInfoEvent};

template <class T>
T* Mutable(NetValue& value) {
    return std::get_if<T>(&value.v);
}

void Dropped(uint8_t code, int sender, const char* why) {
    Debug::LogWarning("event " + std::to_string(code) + " from " + std::to_string(sender) + " dropped: " + why);
}

// Code 8 speaks for actor [0]: only that actor or the master may; a model id the catalogue does not
// list becomes the default character, so no other resource is ever loaded by a peer's text.
bool CharacterAnnouncement(const M& manager, int sender, NetValue& content) {
    NetArray* items = Mutable<NetArray>(content);
    const int32_t* actor = items && !items->empty() ? (*items)[0].Get<int32_t>() : nullptr;
    if (!actor) return true;  // the processor rejects the shape
    if (*actor != sender && sender != manager.MasterClientActor()) {
        Dropped(M::CreateCharacterEvent, sender, "not about the sender");
        return false;
    }
    if (items->size() > 1) {
        const std::string* model = (*items)[1].Get<std::string>();
        if (model && !CharacterCatalogue::IsListed(*model)) {
            Debug::LogWarning("unknown character \"" + *model + "\", shown as the default");
            (*items)[1] = NetValue(std::string(CharacterCatalogue::kDefaultId));
        }
    }
    return true;
}

// The Roots each actor announced as lifted (code 35) and has not released (36) since.
using Announced = std::map<int, std::set<std::string>>;

const NetStringArray* GuidList(const NetValue& content) {
    const NetArray* items = content.Get<NetArray>();
    return items && !items->empty() ? (*items)[0].Get<NetStringArray>() : nullptr;
}

std::string Canonical(const std::string& text) {
    const std::optional<Guid> g = Guid::Parse(text);
    return g ? g->ToString() : std::string();
}

// Never the ground, never the terrain, whoever asks.
bool Deletable(const std::string& guid) {
    const RootsManager* roots = RootsManager::Instance();
    const Root* root = roots ? roots->GetRoot(guid) : nullptr;
    if (!root) return true;  // nothing to delete; the listener finds nothing either
    if (root->gameObject()->CompareTag("Terrain")) return false;
    const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
    return !online || online->Id != 0;
}

// Code 64 for a Root mid-delete is left for the next check (a second Root under the same GUID and id
// would be built otherwise); a pose that cannot be applied drops the event.
bool RootDataUsable(const M&, int sender, NetValue& content) {
    constexpr uint8_t code = M::MasterSendRootDataEvent;
    const NetArray* items = content.Get<NetArray>();
    if (!items || items->size() < 13) return true;  // the processor rejects the shape
    for (size_t i : {2, 3, 11})
        if (const Vector3* v = (*items)[i].Get<Vector3>(); v && !Finite(*v))
            return Dropped(code, sender, "number"), false;
    for (size_t i : {4, 12})
        if (const Quaternion* q = (*items)[i].Get<Quaternion>(); q && !Finite(*q))
            return Dropped(code, sender, "rotation"), false;
    if (const int32_t* id = (*items)[8].Get<int32_t>()) {
        const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
        const OnlinePlayRoot* online = roots ? roots->GetRoot(*id) : nullptr;
        if (online && online->Root && online->Root->IsBusy()) {
            Dropped(code, sender, "its Root is busy; the next check asks again");
            return false;
        }
    }
    // A joint of an unknown kind or naming a cell the item lacks is skipped by the processor alone;
    // a record that does not read at all drops the event.
    const bool* withJoint = (*items)[0].Get<bool>();
    if (!withJoint || !*withJoint || (*items)[1].IsNull()) return true;
    if (!CustomTypes::Read<JointData>((*items)[1])) return Dropped(code, sender, "joint record"), false;
    return true;
}

}  // namespace

void EventPreconditions::Register() {
    for (uint8_t code : kOnMaster)
        M::RegisterPrecondition(code, "master answers", [code](const M& manager, int sender, NetValue&) {
            if (manager.IsMasterClient()) return true;
            Dropped(code, sender, "only the master answers it");
            return false;
        });
    for (uint8_t code : kFromMaster)
        M::RegisterPrecondition(code, "from the master", [code](const M& manager, int sender, NetValue&) {
            if (sender == manager.MasterClientActor()) return true;
            Dropped(code, sender, "not from the master");
            return false;
        });
    M::RegisterPrecondition(M::CreateCharacterEvent, "own character", CharacterAnnouncement);
    // The ground group is simulated by the master alone.
    M::RegisterPrecondition(M::TakeOwnershipEvent, "ground stays the master's",
                            [](const M& manager, int sender, NetValue& content) {
                                const int32_t* group = content.Get<int32_t>();
                                if (!group || *group != 0 || sender == manager.MasterClientActor()) return true;
                                Dropped(M::TakeOwnershipEvent, sender, "the ground group is the master's");
                                return false;
                            });
    M::RegisterPrecondition(M::MasterSendRootDataEvent, "root data usable", RootDataUsable);

    auto announced = std::make_shared<Announced>();
    M::RegisterPrecondition(M::LiftedObjectsEvent, "lift announced",
                            [announced](const M&, int sender, NetValue& content) {
                                if (const NetStringArray* list = GuidList(content))
                                    for (const std::string& text : *list)
                                        if (std::string guid = Canonical(text); !guid.empty())
                                            (*announced)[sender].insert(std::move(guid));
                                return true;
                            });
    M::RegisterPrecondition(M::ReleasedObjectsEvent, "lift announced",
                            [announced](const M&, int sender, NetValue& content) {
                                if (const NetStringArray* list = GuidList(content))
                                    for (const std::string& text : *list) (*announced)[sender].erase(Canonical(text));
                                return true;
                            });
    // The raiser's own request (it comes back to it) is trusted for what it lifted; a peer's only for
    // what it announced.
    M::RegisterPrecondition(
        M::DeleteLiftedObjectsEvent, "lift announced", [announced](const M& manager, int sender, NetValue& content) {
            NetArray* items = Mutable<NetArray>(content);
            NetStringArray* list = items && !items->empty() ? Mutable<NetStringArray>((*items)[0]) : nullptr;
            if (!list) return true;  // the processor rejects the shape
            const bool own = sender == manager.LocalActorNumber();
            const std::set<std::string>& lifted = (*announced)[sender];
            NetStringArray kept;
            for (const std::string& text : *list) {
                const std::string guid = Canonical(text);
                if (guid.empty()) return true;  // a bad GUID fails the whole event in the processor
                if ((own || lifted.contains(guid)) && Deletable(guid))
                    kept.push_back(guid);
                else
                    Dropped(M::DeleteLiftedObjectsEvent, sender, ("not a lifted Root: " + guid).c_str());
            }
            if (kept.empty()) return false;
            for (const std::string& guid : kept) (*announced)[sender].erase(guid);
            *list = std::move(kept);
            return true;
        });
}
