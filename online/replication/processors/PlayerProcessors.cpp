/*
 * Keeps players' characters, seats and chat in step with network messages. A code 8 message either
 * builds a remote character or reconciles a player's seat with the recorded one; codes 66 to 68
 * let a client compare entry hashes with the master and fetch what differs, which comes back as
 * code 8. Remote seating runs through EnterSeat, and StandRemotePlayerUp undoes what that did to
 * the character. The players, items and car controllers are reached through shared managers that
 * may be absent, so they are tested before use.
 */
#include "online/replication/processors/PlayerProcessors.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/build/BuildController.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/SeatEventArgs.h"
#include "engine/net/AnimatorView.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/net/TransformMotionSync.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "online/replication/OnlinePlayCarController.h"
#include "online/replication/OnlinePlayCarControllersManager.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "online/replication/OnlinePlayRemotePlayer.h"
#include "online/replication/RemotePlayerArgs.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/detail/Content.h"
#include "online/session/detail/SessionSetUp.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharacterIK.h"
#include "player/characters/CharacterTemplates.h"
#include "player/characters/CharacterTools.h"
#include "player/characters/CharactersManager.h"
#include "player/driving/CarUI.h"

namespace {

using M = OnlinePlayManager;
using session_detail::Content;

OnlinePlayPlayersManager* Players() { return OnlinePlayPlayersManager::Instance.get(); }

MultiBlock* Item(const std::string& guid) {
    MultiblocksManager* items = MultiblocksManager::Instance();
    return items ? items->GetMultiBlock(guid) : nullptr;
}

// Null covers three cases alike: no players manager, no object for this actor, and an object
// without the component. Callers then skip the character part of their work.
OnlinePlayRemotePlayer* RemotePlayer(int actor) {
    const OnlinePlayPlayersManager* players = Players();
    GameObject* object = players ? players->GetRemotePlayer(actor) : nullptr;
    return object ? object->GetComponent<OnlinePlayRemotePlayer>() : nullptr;
}

CharacterIK* IkOf(GameObject& player) { return player.GetComponentInChildren<CharacterIK>(true); }

// A null seat clears the four limb targets and switches the IK off, which is how standing up
// undoes sitting down.
void SetSeatIk(GameObject& player, const DriverSeat* seat) {
    CharacterIK* ik = IkOf(player);
    if (!ik) return;
    ik->LeftFootTarget = seat ? seat->LeftFootTarget : nullptr;
    ik->LeftHandTarget = seat ? seat->LeftHandTarget : nullptr;
    ik->RightFootTarget = seat ? seat->RightFootTarget : nullptr;
    ik->RightHandTarget = seat ? seat->RightHandTarget : nullptr;
    ik->SetIsActive(seat != nullptr);
}

void SetSeatAnimation(GameObject& player, bool seated) {
    if (Animator* animator = player.GetComponentInChildren<Animator>(true)) animator->SetBool("Seat", seated);
}

// Seats actor A in seat G: the seat becomes busy, the character follows it, a driver gets a car
// controller that its buttons drive.
void EnterSeat(int actor, const std::string& seatGuid) {
    // The checks come before the first change, so an unknown item, an item without a seat or a
    // busy seat leaves everything as it was. The busy test also stops a repeated message from
    // seating the actor twice.
    MultiBlock* item = Item(seatGuid);
    if (!item) {
        Debug::Log("seat not found");
        return;
    }
    DriverSeat* driver = item->gameObject()->GetComponentInChildren<DriverSeat>(true);
    // A driver seat wins over a passenger seat in the same item. Past the next check exactly one
    // of the two pointers is set, so testing driver alone tells the cases apart.
    PassengerSeat* passenger = driver ? nullptr : item->gameObject()->GetComponentInChildren<PassengerSeat>(true);
    if (!driver && !passenger) return;
    if (driver) {
        if (driver->IsBusy) return;
        driver->ActorNumber = actor;
        driver->IsBusy = true;
    } else {
        if (passenger->IsBusy) return;
        passenger->ActorNumber = actor;
        passenger->IsBusy = true;
    }
    // The seat is marked and the event sent before the character is looked up, so listeners learn
    // of the seating even when this actor has no remote object here yet.
    SeatEventArgs args;
    args.SeatGuid = item->GUID.ToGuid();
    args.ActorNumber = actor;
    EventBus::DispatchEvent("RemotePlayerEnteredSeat", args);

    OnlinePlayRemotePlayer* remote = RemotePlayer(actor);
    if (!remote) return;  // the next players check seats it
    GameObject* player = remote->gameObject();
    // Motion sync stops before reparenting, so that received positions do not pull the character
    // away from the seat it now hangs from.
    remote->DisableSync();
    if (remote->Tools) remote->Tools->gameObject()->SetActive(false);
    Transform* seat = driver ? driver->transform() : passenger->transform();
    player->transform()->SetParent(seat, false);
    // Offsets are local to the seat: a driver sits 0.1 below its origin and 0.1 along z, a
    // passenger 0.1 below and 0.5 along z, both turned by -5 degrees about x.
    player->transform()->SetLocalPositionAndRotation(driver ? Vector3(0, -0.1f, 0.1f) : Vector3(0, -0.1f, 0.5f),
                                                     Quaternion::Euler(-5, 0, 0));
    SetSeatAnimation(*player, true);
    if (driver) {
        if (OnlinePlayCarControllersManager* cars = OnlinePlayCarControllersManager::Instance.get())
            cars->AddController(actor)->Init(*driver);
        SetSeatIk(*player, driver);
    }
}

// Frees the seat an actor is recorded in, as its leaving would.
void LeaveRecordedSeat(const std::string& seatGuid) {
    MultiBlock* item = Item(seatGuid);
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    if (item && manager) manager->DetachCharacterModelFromSeatOf(*item);
}

// Someone else still recorded in the seat keeps it.
void RemarkBusy(const std::string& seatGuid, int except) {
    const OnlinePlayPlayersManager* players = Players();
    // -1 stands for nobody, or for no players manager. The leaving actor may still be on record,
    // hence except: when actor 2 leaves and the lookup gives 3, the seat is marked busy for 3, but
    // if it gives 2 nothing is marked. Call this after the seat is freed, because freeing it later
    // would undo the mark.
    const int32_t other = players ? players->IsAnybodyInSeat(seatGuid).value_or(-1) : -1;
    MultiBlock* item = Item(seatGuid);
    if (other < 0 || other == except || !item) return;
    if (DriverSeat* driver = item->gameObject()->GetComponentInChildren<DriverSeat>(true)) {
        driver->IsBusy = true;
        driver->ActorNumber = other;
    } else if (PassengerSeat* passenger = item->gameObject()->GetComponentInChildren<PassengerSeat>(true)) {
        passenger->IsBusy = true;
        passenger->ActorNumber = other;
    }
}

int LocalActor() {
    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->LocalActorNumber() : -1;
}

// The content of code 8 about the local player.
NetValue LocalCharacterInfo() {
    // The element order must match what CreateCharacterProcessor reads. Lookups that fail still
    // fill their place, with view id 0, a default position, or a false seated flag and an empty
    // seat string, so the array has eight elements in every case.
    const OnlinePlayPlayersManager* players = Players();
    Transform* parent = players ? players->GetLocalParentObject() : nullptr;
    GameObject* model = players ? players->GetLocalPlayer() : nullptr;
    const NetworkView* main = parent ? parent->GetComponent<NetworkView>() : nullptr;
    const Animator* animator = model ? model->GetComponentInChildren<Animator>(true) : nullptr;
    const NetworkView* animation = animator ? animator->GetComponent<NetworkView>() : nullptr;
    const std::optional<std::string> seat = players ? players->IsPlayerInSeat(LocalActor()) : std::nullopt;
    return NetValue(NetArray{NetValue(int32_t{LocalActor()}), CharactersManager::Get().GetCurrentCharacterId(),
                             NetValue(int32_t{main ? main->ViewID() : 0}),
                             NetValue(int32_t{animation ? animation->ViewID() : 0}),
                             PlayerPrefs::GetString("nickname", "undefined"),
                             parent ? parent->position() : Vector3(), seat.has_value(), seat.value_or("")});
}

void SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(*t->GetChild(i)->gameObject(), layer);
}

// A view id another player announces must be one of its own ids and not in use here.
bool AttachView(NetworkViews& views, NetworkView& view, int actor, int id) {
    // Integer division gives the owner: if an actor had 1000 ids, 2001 / 1000 would be 2, so that
    // id would fit actor 2 and be refused for actor 3. The Find test keeps two views from sharing
    // one id.
    if (id / NetworkViews::kMaxViewsPerActor != actor || views.Find(id)) return false;
    return views.SetViewID(view, id);
}

struct CharacterInfo {
    int32_t Actor = 0;
    std::string ModelId;
    int32_t ViewId = 0, AnimatorViewId = 0;
    std::string Nickname;
    Vector3 Position;
    bool Sits = false;
    std::string Seat;
};

// Assembles the whole character under one object, then announces it last, so listeners receive a
// complete player. The position is set first because the model and nickname tag are placed
// relative to it. Missing parts are tolerated: a refused view id is logged but the character is
// still built, and a model without an animator simply gets no animator view.
void BuildRemotePlayer(const CharacterInfo& c) {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    NetworkViews* views = manager ? manager->Views() : nullptr;
    Debug::Log("viewId " + std::to_string(c.ViewId) + " animViewId " + std::to_string(c.AnimatorViewId));
    GameObject* object = GameObject::Create("RemotePlayer");
    object->transform()->SetPosition(c.Position);
    // An id the catalogue does not list is replaced by the default one. The replacement is also
    // what ModelId stores, so a later code 68 answer names the model used here, not the one
    // announced.
    const std::string id = CharacterCatalogue::IsListed(c.ModelId) ? c.ModelId : std::string(CharacterCatalogue::kDefaultId);
    GameObject* model = Instantiate(std::string(CharacterCatalogue::kResourcePrefix) + id, object->transform(),
                                    object->transform()->position(), object->transform()->rotation());

    NetworkView* main = object->AddComponent<NetworkView>();
    auto* motion = object->AddComponent<TransformMotionSync>();
    main->ObservedComponents.push_back(motion);
    main->Synchronization = ViewSynchronization::UnreliableOnChange;
    if (views && !AttachView(*views, *main, c.Actor, c.ViewId))
        Debug::LogWarning("remote player " + std::to_string(c.Actor) + ": view id " + std::to_string(c.ViewId) + " refused");

    Animator* animator = model ? model->GetComponentInChildren<Animator>(true) : nullptr;
    NetworkView* animatorView = nullptr;
    if (animator) {
        GameObject* holder = animator->gameObject();
        animatorView = holder->AddComponent<NetworkView>();
        auto* sync = holder->AddComponent<AnimatorView>();
        session_detail::SyncCharacterAnimator(*sync);
        animatorView->ObservedComponents.push_back(sync);
        animatorView->Synchronization = ViewSynchronization::ReliableDeltaCompressed;
        if (views && !AttachView(*views, *animatorView, c.Actor, c.AnimatorViewId))
            Debug::LogWarning("remote player " + std::to_string(c.Actor) + ": animator view id refused");
    }
    // What is attached by now, the model included, receives the layer; the tools and nickname tag
    // are created further down, so this walk does not reach them. A negative result means there is
    // no such layer, and the objects then keep theirs.
    if (const int layer = LayerMask::NameToLayer("RemotePlayer"); layer >= 0) SetLayerRecursively(*object, layer);

    auto* remote = object->AddComponent<OnlinePlayRemotePlayer>();
    remote->MainNetView = main;
    remote->AnimatorNetView = animatorView;
    remote->MotionSync = motion;
    remote->Nickname = c.Nickname;
    remote->ModelId = id;

    auto* capsule = object->AddComponent<CapsuleCollider>();
    // With height 1.8 centred at 0.9 the capsule spans from 0 to 1.8, so its bottom meets the
    // object's origin.
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.2f);

    Transform* spine = animator ? animator->GetBoneTransform(HumanBodyBones::Spine) : nullptr;
    // The tools hang from the spine bone and so move with the animation; without an animator or
    // that bone they hang from the root object.
    if (GameObject* tools = Instantiate(CharacterTemplates::kToolsPath, spine ? spine : object->transform())) {
        if (CharacterTools* t = tools->GetComponent<CharacterTools>()) {
            t->CharacterIK = model ? model->GetComponentInChildren<CharacterIK>(true) : nullptr;
            t->Animator = animator;
            remote->Tools = t;
        }
    }
    if (GameObject* tag = Instantiate(CharacterTemplates::kNicknameCanvasPath, object->transform(),
                                      object->transform()->position() + Vector3::up * 2, object->transform()->rotation()))
        if (TextMesh* text = tag->GetComponentInChildren<TextMesh>(true)) text->text = c.Nickname;

    RemotePlayerCreatedArgs created;
    created.Player = object;
    created.Actor = c.Actor;
    EventBus::DispatchEvent("OnlinePlayRemotePlayerCreated", created);
}

// Code 8.
class CreateCharacterProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Debug::Log("OnCreateCharacterEvent");
        Content in(code, content);
        CharacterInfo c;
        const auto actor = in.Int(0);
        const auto model = in.Text(1);
        const auto view = in.Int(2), animView = in.Int(3);
        const auto nick = in.Text(4);
        const auto position = in.Vec3(5);
        const auto sits = in.Bool(6);
        const auto seat = in.Text(7);
        if (!in.Ok(8)) return;
        std::optional<Guid> seatGuid;
        // The seat text is parsed only for a seated player, so a standing one may send an empty
        // string.
        if (*sits && !(seatGuid = Guid::Parse(*seat))) {
            Debug::LogWarning("event 8 dropped: bad seat GUID");
            return;
        }
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        // Only a player itself or the master speaks about a player's character.
        if (!manager || (sender != *actor && sender != manager->MasterClientActor())) {
            Debug::LogWarning("event 8 about actor " + std::to_string(*actor) + " from " + std::to_string(sender) +
                              " ignored");
            return;
        }
        // The seat is written back from the parsed Guid, so the comparison with the recorded seat
        // does not depend on how the sender spelled it.
        c = {*actor, *model, *view, *animView, *nick, *position, *sits, seatGuid ? seatGuid->ToString() : ""};
        OnlinePlayPlayersManager* players = Players();
        if (!players) return;
        const std::optional<std::string> recorded = players->IsPlayerInSeat(c.Actor);
        // Reported and recorded seating give four cases. Standing in both, or the same seat in
        // both, needs nothing. From seat A to seat B, A is freed before B is taken. Reported
        // standing but recorded seated, the seat is freed and then marked again if someone else is
        // recorded there. Reported seated but recorded standing, the actor just sits down. Where
        // the flags differ and Sits is false, recorded must hold a value, so dereferencing it is
        // valid.
        if (players->GetRemotePlayer(c.Actor)) {
            Debug::Log("OnCreateCharacterEvent remotePlayerObject not null");
            if (c.Sits == recorded.has_value()) {
                if (!c.Sits || c.Seat == *recorded) return;
                LeaveRecordedSeat(*recorded);
                EnterSeat(c.Actor, c.Seat);
            } else if (!c.Sits) {
                LeaveRecordedSeat(*recorded);
                RemarkBusy(*recorded, c.Actor);
            } else {
                EnterSeat(c.Actor, c.Seat);
            }
            return;
        }
        // The master may describe the local player too, and the same four cases then apply, but
        // through CarUI and BuildController because there is no remote object to move. A change of
        // seat leaves the old one first. The return at the end keeps a remote copy of the local
        // player from being built.
        if (c.Actor == manager->LocalActorNumber()) {
            Debug::Log("OnCreateCharacterEvent actor == localActor");
            if (c.Sits == recorded.has_value()) {
                if (!c.Sits || c.Seat == *recorded) return;
                CarUI::ExitCar();
                BuildController::PutLocalPlayerToSeat(c.Seat);
            } else if (!c.Sits) {
                CarUI::ExitCar();
                RemarkBusy(*recorded, c.Actor);
            } else {
                BuildController::PutLocalPlayerToSeat(c.Seat);
            }
            return;
        }
        // A new player stands where it was reported; a reported seat waits for the next check.
        BuildRemotePlayer(c);
    }
};

// Code 10: the sender sat down.
class RemotePlayerEnteredSeatProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        // The actor seated is the sender itself, not a value from the content. The text is parsed
        // and printed again so that the item lookup gets a uniform GUID form.
        const std::string* text = content.Get<std::string>();
        const std::optional<Guid> guid = text ? Guid::Parse(*text) : std::nullopt;
        if (!guid) {
            session_detail::Drop(code, "bad seat GUID");
            return;
        }
        EnterSeat(sender, guid->ToString());
    }
};

// Code 34.
class ChatMessageProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int, const NetValue& content) override {
        Content in(code, content);
        const auto nick = in.Text(0);
        const auto text = in.Text(1);
        if (!in.Ok(2)) return;
        ChatMessageArgs args;
        args.Nickname = *nick;
        args.Message = *text;
        EventBus::DispatchEvent("OnlinePlayMessageReceived", args);
    }
};

// Code 50: a player that opened the map asks for our character.
class CreateCharacterRequestHandler final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t, int sender, const NetValue&) override {
        Debug::Log("requestCreateCharacterEvent received");
        if (OnlinePlayManager* manager = OnlinePlayManager::Instance())
            manager->RaiseTo(M::CreateCharacterEvent, LocalCharacterInfo(), sender);
    }
};

// Code 66, on the master: the entry hashes for a client that disagrees.
class CharactersHashesRequestProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t, int sender, const NetValue&) override {
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        OnlinePlayPlayersManager* players = Players();
        if (!manager || !manager->IsMasterClient() || !players) return;
        // The two lists are parallel, hash k belonging to actor k. With no entries nothing is
        // sent, so the asking client gets no answer.
        auto [actors, hashes] = players->GetListOfHashes();
        if (actors.empty()) return;
        Debug::Log("raise MasterSendCharactersHashesEvent");
        manager->RaiseTo(M::MasterSendCharactersHashesEvent,
                         NetValue(NetArray{NetValue(NetIntArray(actors)), NetValue(NetIntArray(hashes))}), sender);
    }
};

// Code 67, on a client: asks the master for every player whose entry differs or is missing here.
class CharactersHashesProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Debug::Log("MasterSendCharactersHashesProcessor received");
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        OnlinePlayPlayersManager* players = Players();
        // The master's table is the reference, so the master ignores this message itself, and a
        // client accepts it from the current master alone.
        if (!manager || !players || manager->IsMasterClient() || sender != manager->MasterClientActor()) return;
        Content in(code, content);
        const NetIntArray* actors = in.At<NetIntArray>(0, "actor list");
        const NetIntArray* hashes = in.At<NetIntArray>(1, "hash list");
        if (!in.Ok(2)) return;
        if (actors->size() != hashes->size()) {
            Debug::LogWarning("event 67 dropped: lists of different lengths");
            return;
        }
        const auto [localActors, localHashes] = players->GetListOfHashes();
        // Say actors 1 and 2 are known here, and the master lists 2 with another hash and also 3.
        // The first loop marks 2, the second marks 3, and both are asked for. Actor 1, absent from
        // the master's list, is neither marked nor removed here.
        std::vector<int32_t> marked;
        for (size_t i = 0; i < localActors.size(); ++i) {
            Debug::Log("local actor " + std::to_string(localActors[i]) + " hash " + std::to_string(localHashes[i]));
            for (size_t j = 0; j < actors->size(); ++j) {
                if ((*actors)[j] != localActors[i]) continue;
                if ((*hashes)[j] == localHashes[i]) {
                    Debug::Log("found no mismatch " + std::to_string(localActors[i]));
                } else {
                    Debug::Log("found but mismatch " + std::to_string(localActors[i]));
                    marked.push_back(localActors[i]);
                }
            }
        }
        for (int32_t actor : *actors) {
            if (std::find(localActors.begin(), localActors.end(), actor) != localActors.end()) {
                Debug::Log("found " + std::to_string(actor));
            } else {
                Debug::Log("not found " + std::to_string(actor));
                marked.push_back(actor);
            }
        }
        // Each marked actor gets its own request. The one-element array is the shape
        // ClientAskMasterForCharacterInfoProcessor reads, and an answer arrives as code 8.
        for (int32_t actor : marked) {
            Debug::Log("ask character data for " + std::to_string(actor));
            manager->Raise(M::ClientAsksMasterForCharacterInfoEvent, NetValue(NetArray{NetValue(actor)}),
                           ReceiverGroup::MasterClient);
        }
    }
};

// Code 68, on the master: one player's character for the asking client.
class ClientAskMasterForCharacterInfoProcessor final : public OnlineEventProcessor {
public:
    void OnEvent(uint8_t code, int sender, const NetValue& content) override {
        Debug::Log("ClientAskMasterForCharacterInfoProcessor received");
        OnlinePlayManager* manager = OnlinePlayManager::Instance();
        if (!manager || !manager->IsMasterClient()) return;
        Content in(code, content);
        const auto actor = in.Int(0);
        if (!in.Ok(1)) return;
        // The local player is not built as a remote one, so the master has to describe its own
        // character from local data.
        if (*actor == manager->LocalActorNumber()) {
            Debug::Log("call SendCreateCharacterEventWithLocalPlayerInfo");
            manager->RaiseTo(M::CreateCharacterEvent, LocalCharacterInfo(), sender);
            return;
        }
        Debug::Log("not local player");
        OnlinePlayRemotePlayer* remote = RemotePlayer(*actor);
        if (!remote) return;  // nobody here to describe; the client asks again after the next check
        const OnlinePlayPlayersManager* players = Players();
        // The answer has the same eight elements in the same order as LocalCharacterInfo, filled
        // from the remote copy. The master sends it on another player's behalf, which
        // CreateCharacterProcessor permits. An absent view is reported as id 0, a standing player
        // as false with an empty seat.
        const std::optional<std::string> seat = players ? players->IsPlayerInSeat(*actor) : std::nullopt;
        manager->RaiseTo(
            M::CreateCharacterEvent,
            NetValue(NetArray{NetValue(*actor), remote->ModelId,
                              NetValue(int32_t{remote->MainNetView ? remote->MainNetView->ViewID() : 0}),
                              NetValue(int32_t{remote->AnimatorNetView ? remote->AnimatorNetView->ViewID() : 0}),
                              remote->Nickname, remote->transform()->position(), seat.has_value(), seat.value_or("")}),
            sender);
    }
};

}  // namespace

// Takes a remote actor out of its seat. The seat record and car controller are cleared first, even
// when no character object exists; after that the character gets back its motion sync, standing
// pose and tools. The seat's own busy flag is not changed here.
void StandRemotePlayerUp(int actor) {
    if (OnlinePlayPlayersManager* players = Players()) players->SetPlayerSeat(actor, "");
    if (OnlinePlayCarControllersManager* cars = OnlinePlayCarControllersManager::Instance.get()) cars->RemoveController(actor);
    OnlinePlayRemotePlayer* remote = RemotePlayer(actor);
    if (!remote) return;
    GameObject* player = remote->gameObject();
    remote->EnableSync();
    // The second argument keeps the world position, so the character stands up where it sat
    // instead of having its small seat offset read as a world position.
    player->transform()->SetParent(nullptr, true);
    SetSeatAnimation(*player, false);
    SetSeatIk(*player, nullptr);
    if (remote->Tools) remote->Tools->gameObject()->SetActive(true);
}

void RegisterPlayerProcessors() {
    M::RegisterProcessor(M::CreateCharacterEvent, [] { return std::make_unique<CreateCharacterProcessor>(); });
    M::RegisterProcessor(M::PlayerEnteredSeatEvent, [] { return std::make_unique<RemotePlayerEnteredSeatProcessor>(); });
    M::RegisterProcessor(M::ChatMessageEvent, [] { return std::make_unique<ChatMessageProcessor>(); });
    M::RegisterProcessor(M::RequestCreateCharacterEvent, [] { return std::make_unique<CreateCharacterRequestHandler>(); });
    M::RegisterProcessor(M::ClientAsksForCharactersHashesEvent,
                         [] { return std::make_unique<CharactersHashesRequestProcessor>(); });
    M::RegisterProcessor(M::MasterSendCharactersHashesEvent, [] { return std::make_unique<CharactersHashesProcessor>(); });
    M::RegisterProcessor(M::ClientAsksMasterForCharacterInfoEvent,
                         [] { return std::make_unique<ClientAskMasterForCharacterInfoProcessor>(); });
}
