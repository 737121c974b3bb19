/*
 * Shows one room of the list and takes part in marking the selected one. SetModel writes a record
 * into the labels. A click changes nothing on the row directly: it announces the room's name on
 * the bus, and each enabled row, the clicked one included, compares that name with its own and
 * switches its highlight on or off.
 */
#include "online/session/ui/OnlinePlayRoomRow.h"

#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "online/session/ui/RoomSelectedEventArgs.h"

namespace {
// Room names and creators are typed by other players: shown as written, never as styling.
void SetPlain(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) {
        t->SetSupportRichText(false);
        t->SetText(std::move(text));
    }
}
}  // namespace

// selectedSub_ is absent from this list and starts empty: the source row's listener captures the
// source's own pointer, so a copy registers its own in OnEnable. A new field has to be added here
// by hand, or copies silently get its default.
OnlinePlayRoomRow::OnlinePlayRoomRow(const OnlinePlayRoomRow& other)
    : Behaviour(other),
      GameNameText(other.GameNameText),
      PasswordText(other.PasswordText),
      CreatorText(other.CreatorText),
      PlayersText(other.PlayersText),
      Selection(other.Selection),
      model_(other.model_),
      hasModel_(other.hasModel_),
      players_(other.players_),
      maxPlayers_(other.maxPlayers_),
      selected_(other.selected_) {}

// The click is wired here, on each live copy, never on the inactive template.
void OnlinePlayRoomRow::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, [this] { OnClick(); });
    }
}

void OnlinePlayRoomRow::SetModel(const RoomInfoRecord& record) {
    model_ = record;
    hasModel_ = true;
    // The id, not the name, decides: with an empty id and MapName "Island" the second line reads
    // "(Island)"; with an id set it shows CustomMapName, even an empty one.
    const std::string& map = record.CustomMapId.empty() ? record.MapName : record.CustomMapName;
    SetPlain(GameNameText, record.Name + "\n(" + map + ")" + (record.AllowMods ? "\n[ mods allowed ]" : ""));
    if (Text* t = PasswordText.get())
        if (const auto text = Localization::Translate(record.IsPrivate ? "OnlinePlay.True" : "OnlinePlay.False"))
            t->SetText(*text);
    SetPlain(CreatorText, record.Creator);
    // Both setters rewrite the same label, so going from "2 / 4" to "5 / 8" passes through "2 / 8"
    // before the second call completes it.
    SetMaxPlayers(record.MaxPlayers);
    SetPlayers(record.Players);
}

void OnlinePlayRoomRow::SetPlayers(int32_t players) {
    players_ = players;
    WritePlayers();
}

void OnlinePlayRoomRow::SetMaxPlayers(int32_t maxPlayers) {
    maxPlayers_ = maxPlayers;
    WritePlayers();
}

void OnlinePlayRoomRow::WritePlayers() {
    if (Text* t = PlayersText.get()) t->SetText(std::to_string(players_) + " / " + std::to_string(maxPlayers_));
}

void OnlinePlayRoomRow::SetSelected(bool selected) {
    selected_ = selected;
    if (GameObject* s = Selection.get()) s->SetActive(selected);
}

void OnlinePlayRoomRow::OnClick() {
    // Before the first SetModel there is no room name to announce.
    if (!hasModel_) return;
    RoomSelectedEventArgs args;
    args.RoomName = model_.Name;
    EventBus::DispatchEvent("OnlinePlayRoomItemSelected", args);
}

void OnlinePlayRoomRow::OnEnable() {
    selectedSub_ = EventBus::AddListener(
        "OnlinePlayRoomItemSelected",
        [this](const EventArgs& e) {
            const auto* args = e.As<RoomSelectedEventArgs>();
            if (args && hasModel_) SetSelected(model_.Name == args->RoomName);
        },
        this);
}

void OnlinePlayRoomRow::OnDisable() { selectedSub_.Reset(); }
