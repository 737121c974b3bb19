/*
 * Keeps the record of the room's characters and seats up to date from bus events and condenses it
 * into one hash that can be compared between players. The handlers hooked up in Awake feed
 * SetRemotePlayer, SetPlayerSeat and OnPlayerLeft, which end in Changed, so the cached hash goes
 * stale and the change time moves with them. GetListOfHashes and GetHash both walk Actors and hash
 * the text from EntryText, so the per-player list can explain a difference in the single value.
 */
#include "online/replication/OnlinePlayPlayersManager.h"

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/SeatEventArgs.h"
#include "core/util/TextHash.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayCarControllersManager.h"
#include "online/replication/RemotePlayerArgs.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"

Ref<OnlinePlayPlayersManager> OnlinePlayPlayersManager::Instance;

namespace {
// Without a session this is -1, a number Actors leaves out of the hash.
int32_t LocalActor() {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->LocalActorNumber() : -1;
}
}  // namespace

void OnlinePlayPlayersManager::Awake() {
    Instance = this;
    ILocalPlayers::Install(this, this);
    // The handlers capture this, so their subscriptions must not outlive the object; OnDestroy
    // resets them.
    subs_[0] = EventBus::AddListener(
        "OnlinePlayRemotePlayerCreated",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<RemotePlayerCreatedArgs>()) SetRemotePlayer(a->Actor, a->Player.get());
        },
        this);
    subs_[1] = EventBus::AddListener(
        "RemotePlayerEnteredSeat",
        [this](const EventArgs& e) {
            // The seat is stored as the GUID's text, and IsAnybodyInSeat compares plain strings,
            // so callers must pass the same ToString form.
            if (const auto* a = e.As<SeatEventArgs>()) SetPlayerSeat(a->ActorNumber, a->SeatGuid.ToString());
        },
        this);
    subs_[2] = EventBus::AddListener(
        "RemotePlayerLeftSeat",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<SeatEventArgs>()) {
                Debug::Log("OnRemotePlayerLeftSeat " + std::to_string(a->ActorNumber));
                SetPlayerSeat(a->ActorNumber, "");
            }
        },
        this);
    subs_[3] = EventBus::AddListener(
        "EnterSeat",
        [this](const EventArgs& e) {
            // The local seat events are filed under the session's actor number, not under the
            // number carried in the event as the remote ones are.
            if (const auto* a = e.As<SeatEventArgs>()) SetPlayerSeat(LocalActor(), a->SeatGuid.ToString());
        },
        this);
    subs_[4] = EventBus::AddListener(
        "LeaveSeat",
        [this](const EventArgs& e) {
            const auto* a = e.As<SeatEventArgs>();
            Debug::Log("OnLocalPlayerLeftSeat " + std::to_string(a ? a->ActorNumber : 0));
            SetPlayerSeat(LocalActor(), "");
        },
        this);
    subs_[5] = EventBus::AddListener(
        "OnlinePlayPlayerLeft",
        [this](const EventArgs& e) {
            if (const auto* a = e.As<PlayerEventArgs>()) OnPlayerLeft(a->Player.ActorNumber);
        },
        this);
}

void OnlinePlayPlayersManager::OnDestroy() {
    for (Subscription& s : subs_) s.Reset();
    // Cleared only while it still points here: another manager may have put itself there in its
    // own Awake.
    if (Instance.get() == this) Instance = nullptr;
    if (ILocalPlayers::Current() == this) ILocalPlayers::Install(nullptr, nullptr);
}

void OnlinePlayPlayersManager::Changed() {
    // The hash is not computed here but at the next GetHash, so several changes between two reads
    // cost one computation.
    hashDirty_ = true;
    ModificationTime = Time::time();
}

void OnlinePlayPlayersManager::SetLocalPlayer(GameObject* model) {
    localPlayer_ = model;
    Changed();
}

GameObject* OnlinePlayPlayersManager::GetRemotePlayer(int32_t actor) const {
    const auto it = remote_.find(actor);
    return it == remote_.end() ? nullptr : it->second.get();
}

void OnlinePlayPlayersManager::SetRemotePlayer(int32_t actor, GameObject* player) {
    // A null player removes the entry, which also takes the actor out of the hashed list. Its seat
    // entry is not touched.
    if (player) remote_[actor] = player;
    else remote_.erase(actor);
    Changed();
}

void OnlinePlayPlayersManager::SetPlayerSeat(int32_t actor, const std::string& seatGuid) {
    // Standing is stored as no entry at all, so an entry in seats_ means the actor sits and
    // IsPlayerInSeat has no empty GUID to return.
    if (seatGuid.empty()) seats_.erase(actor);
    else seats_[actor] = seatGuid;
    Changed();
}

std::optional<std::string> OnlinePlayPlayersManager::IsPlayerInSeat(int32_t actor) const {
    const auto it = seats_.find(actor);
    if (it == seats_.end()) return std::nullopt;
    return it->second;
}

std::optional<int32_t> OnlinePlayPlayersManager::IsAnybodyInSeat(std::string_view seatGuid) const {
    // The map is ordered by actor, so if actors 2 and 5 were both filed in the seat, the answer
    // would be 2.
    for (const auto& [actor, seat] : seats_)
        if (seat == seatGuid) return actor;
    return std::nullopt;
}

std::string OnlinePlayPlayersManager::EntryText(int32_t actor) const {
    // Actor 3 standing gives "3"; seated, the GUID text follows directly with no separator.
    std::string text = std::to_string(actor);
    if (const auto seat = IsPlayerInSeat(actor)) text += *seat;
    return text;
}

std::vector<int32_t> OnlinePlayPlayersManager::Actors() const {
    std::vector<int32_t> actors;
    for (const auto& [actor, player] : remote_) actors.push_back(actor);
    // Looked up on each call, since the number belongs to the session. The local player comes last
    // whatever its number, so two players list the same room in different orders.
    if (const int32_t local = LocalActor(); local >= 0) actors.push_back(local);
    return actors;
}

std::pair<std::vector<int32_t>, std::vector<int32_t>> OnlinePlayPlayersManager::GetListOfHashes() const {
    std::pair<std::vector<int32_t>, std::vector<int32_t>> out;
    for (int32_t actor : Actors()) {
        // The two lists run in parallel: index i in both belongs to the same actor.
        out.first.push_back(actor);
        out.second.push_back(TextHash::Of(EntryText(actor)));
    }
    return out;
}

int32_t OnlinePlayPlayersManager::GetHash() {
    if (!hashDirty_) return hash_;
    int32_t x = 0;
    std::string texts;
    for (int32_t actor : Actors()) {
        const std::string entry = EntryText(actor);
        texts += entry;
        // XOR makes the result independent of the order, which differs from player to player: 5 ^
        // 9 and 9 ^ 5 both give 12. The text "12" is then what the final hash is taken of, and an
        // empty room hashes the text "0".
        x ^= TextHash::Of(entry);
    }
    HashString = texts + ": " + std::to_string(x);
    hash_ = TextHash::Of(std::to_string(x));
    hashDirty_ = false;
    return hash_;
}

void OnlinePlayPlayersManager::OnPlayerLeft(int32_t actor) {
    // The seat has to be read before its entry is erased below, or nobody would release the seat
    // object.
    if (const auto seat = IsPlayerInSeat(actor)) {
        MultiblocksManager* items = MultiblocksManager::Instance();
        if (MultiBlock* item = items ? items->GetMultiBlock(*seat) : nullptr) {
            // The driver seat is looked for first and the passenger seat only when there is none.
            // Only the driver case has a car controller to remove.
            if (DriverSeat* driver = item->gameObject()->GetComponentInChildren<DriverSeat>(true)) {
                driver->IsBusy = false;
                if (OnlinePlayCarControllersManager* cars = OnlinePlayCarControllersManager::Instance.get())
                    cars->RemoveController(actor);
            } else if (PassengerSeat* passenger = item->gameObject()->GetComponentInChildren<PassengerSeat>(true)) {
                passenger->IsBusy = false;
            }
        }
    }
    // The character goes with its player; its views would otherwise stream nothing forever.
    if (GameObject* player = GetRemotePlayer(actor)) Destroy(player);
    // Both entries go whether or not a seat item or a character was found, so no trace of the
    // actor stays in the hash.
    remote_.erase(actor);
    seats_.erase(actor);
    Changed();
}
