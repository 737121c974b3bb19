/*
 * Fills the waiting room each time the panel is enabled and keeps its player rows in step with the
 * room until it is disabled. OnEnable subscribes to the two player events, writes the captions and
 * rebuilds the rows from the client's player list; the events then add or remove single rows. A
 * row is found again only through its key in PlayerRows, so adding and removing must both go
 * through RowKey. The click handlers just dispatch bus events; nothing here starts or leaves the
 * game itself.
 */
#include "online/session/ui/OnlinePlayRoomPanel.h"

#include "app/services/Localization.h"
#include "app/services/TransformUtil.h"
#include "core/EventBus.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"
#include "online/session/ui/OnlinePlayPlayersRow.h"

namespace {

// Null without a manager or while it has no client, so each caller tests the result before using
// it.
RealtimeClient* Client() {
    OnlinePlayManager* manager = OnlinePlayManager::Instance();
    return manager ? manager->Client() : nullptr;
}

// Rooms publish user ids only when asked; without one the actor number keeps rows apart.
std::string RowKey(const NetPlayer& player) {
    // Example: actor 3 without an id is keyed "#3", a player with the id "ab" is keyed "ab".
    return player.UserId.empty() ? "#" + std::to_string(player.ActorNumber) : player.UserId;
}

bool LocalIsMaster() {
    const RealtimeClient* client = Client();
    return client && client->IsMasterClient();
}

void SetLabel(const Ref<Text>& label, std::string text, bool rich) {
    if (Text* t = label.get()) {
        t->SetSupportRichText(rich);
        t->SetText(std::move(text));
    }
}

// "Caption: value"; the label is left as it is while the caption's key has no text.
void SetCaptioned(const Ref<Text>& label, std::string_view key, const std::string& value, bool rich) {
    if (const auto caption = Localization::Translate(key)) SetLabel(label, *caption + ": " + value, rich);
}

}  // namespace

void OnlinePlayRoomPanel::OnEnable() {
    enteredSub_ = EventBus::AddListener(
        "OnlinePlayPlayerEntered",
        [this](const EventArgs& e) {
            // Arguments of another type give null and the event is ignored.
            if (const auto* args = e.As<PlayerEventArgs>()) OnPlayerEntered(args->Player);
        },
        this);
    leftSub_ = EventBus::AddListener(
        "OnlinePlayPlayerLeft",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<PlayerEventArgs>()) OnPlayerLeft(args->Player);
        },
        this);

    const OnlinePlayManager* manager = OnlinePlayManager::Instance();
    const RealtimeClient* client = Client();
    // Null without a client or when the master is not among its players; the host caption then
    // stands with an empty value.
    const NetPlayer* master = client ? client->Player(client->MasterClientActor()) : nullptr;
    // Names typed by players are shown as written.
    SetCaptioned(HostName, "OnlinePlay.Host", master ? master->NickName : "", false);
    SetCaptioned(GameName, "OnlinePlay.GameName", manager ? manager->GameName : "", false);
    SetCaptioned(MaxPlayers, "OnlinePlay.MaxPlayers", std::to_string(manager ? manager->MaxPlayers : 0), true);
    // The value is a translated word too; if it has no text, nothing follows the colon. Without a
    // manager the room counts as not private.
    SetCaptioned(Password, "OnlinePlay.Password",
                 Localization::Translate(manager && manager->IsPrivate ? "OnlinePlay.True" : "OnlinePlay.False").value_or(""),
                 true);

    const bool isMaster = LocalIsMaster();
    if (Button* start = StartButton.get()) {
        start->gameObject()->SetActive(isMaster);
        // Undoes the lock that OnStartGameClicked left behind, so the button works again when the
        // panel is reopened.
        start->SetInteractable(true);
    }
    // Rows and map are emptied together; entries kept from the last opening would refer to rows
    // destroyed here.
    TransformUtil::DestroyChildren(Content.get());
    PlayerRows.clear();
    // A kick button shows only for the master, and not on the master's own row.
    if (client)
        for (const NetPlayer& player : client->PlayerList()) AddPlayerRow(player, isMaster && !player.IsLocal);
}

void OnlinePlayRoomPanel::OnDisable() {
    enteredSub_.Reset();
    leftSub_.Reset();
}

void OnlinePlayRoomPanel::AddPlayerRow(const NetPlayer& player, bool kickVisible) {
    GameObject* tmpl = PlayerRowTemplate.get();
    if (tmpl == nullptr || !Content) return;
    GameObject* copy = Instantiate(tmpl, Content.get());
    if (copy == nullptr) return;
    copy->SetName("PlayerRow");
    // Drops whatever offset the copy took over from the template, relative to Content.
    copy->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    copy->SetActive(true);
    auto* row = copy->GetComponent<OnlinePlayPlayersRow>();
    if (row == nullptr) return;
    // Must be the key OnPlayerLeft computes, or the row could not be found when the player goes.
    PlayerRows[RowKey(player)] = Ref<OnlinePlayPlayersRow>(row);
    SetLabel(row->Player, player.NickName, false);
    if (GameObject* kick = row->KickButton.get()) kick->SetActive(kickVisible);
    row->RowPlayer = player;
}

void OnlinePlayRoomPanel::OnPlayerEntered(const NetPlayer& player) {
    AddPlayerRow(player, LocalIsMaster() && !player.IsLocal);
    Debug::Log("on player entered " + player.NickName);
}

void OnlinePlayRoomPanel::OnPlayerLeft(const NetPlayer& player) {
    const auto it = PlayerRows.find(RowKey(player));
    if (it != PlayerRows.end()) {
        // The row object may already be gone while its entry remains; the entry is erased either
        // way.
        if (OnlinePlayPlayersRow* row = it->second.get()) {
            // Hidden at once, because Destroy takes effect only at the end of the frame.
            row->gameObject()->SetActive(false);
            Destroy(row->gameObject());
        }
        PlayerRows.erase(it);
    }
    Debug::Log("on player leaved " + player.NickName);
}

void OnlinePlayRoomPanel::OnStartGameClicked() {
    // A locked button means the start was already announced during this opening, so a further call
    // sends no second event.
    if (StartButton && !StartButton->interactable()) return;
    EventBus::DispatchEvent("OnlinePlayGameStartClicked");
    // Once per opening of the panel.
    if (Button* start = StartButton.get()) start->SetInteractable(false);
}

void OnlinePlayRoomPanel::OnExitGameClicked() { EventBus::DispatchEvent("OnlinePlayExitClicked"); }
