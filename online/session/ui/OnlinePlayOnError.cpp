#include "online/session/ui/OnlinePlayOnError.h"

#include "app/services/AnalyticsService.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/net/DisconnectCause.h"
#include "engine/net/RealtimeClient.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlineSessionArgs.h"

namespace {
void Show(const Ref<GameObject>& panel) {
    if (GameObject* p = panel.get()) p->SetActive(true);
}
void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->SetText(text);
}
}  // namespace

void OnlinePlayOnError::OnEnable() {
    disconnectedSub_ = EventBus::AddListener(
        "OnlinePlayDisconnected",
        [this](const EventArgs& e) {
            const auto* args = e.As<OnlinePlayStringArgs>();
            const std::string cause = args ? args->Text : std::string();
            // Leaving by choice is no error. The server keeps a kick's cause through the
            // disconnect that follows it, so only a real kick reads as one.
            if (cause == DisconnectCauseName(DisconnectCause::DisconnectByClientLogic)) return;
            if (const auto caption = Localization::Translate("OnlinePlay.Disconnected")) Write(Caption, *caption);
            if (cause == DisconnectCauseName(DisconnectCause::Kicked)) {
                if (const auto kicked = Localization::Translate("OnlinePlay.Kicked")) Write(Message, *kicked);
                AnalyticsService::LogEvent("probably was kicked");
            } else {
                Write(Message, cause);
            }
            Show(ErrorPanel);
        },
        this);
    leftSub_ = EventBus::AddListener(
        "LocalPlayerLeftRoom",
        [](const EventArgs&) {
            OnlinePlayManager* manager = OnlinePlayManager::Instance();
            if (!manager) return;
            // A player who left a room by choice goes back to the room list; a kick, or a room lost
            // in play, ends online play with its cause shown.
            const RealtimeClient* client = manager->Client();
            const bool kicked = client && client->WasKicked();
            const bool toLobby = manager->CurrentState == OnlinePlayState::ConnectingToLobby ||
                                 manager->CurrentState == OnlinePlayState::ConnectedToLobby;
            if (kicked || !toLobby) manager->Disconnect();
        },
        this);
    errorSub_ = EventBus::AddListener(
        "NewErrorMessage",
        [this](const EventArgs& e) {
            const auto* args = e.As<StringEventArgs>();
            Write(Message, args ? args->Text : std::string());
            Show(ErrorPanel);
        },
        this);
}

void OnlinePlayOnError::OnDisable() {
    disconnectedSub_.Reset();
    leftSub_.Reset();
    errorSub_.Reset();
}
