/*
 * Keeps one panel active at a time by hiding the current one before showing the next. Awake
 * indexes the panels by object name, and ActivatePanel finds them through that index. The event
 * listeners last from OnEnable to OnDisable, so a disabled canvas does not react to panel, close
 * or disconnect events.
 */
#include "online/replication/ui/OnlineModsCanvas.h"

#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "online/session/OnlineModsTabEventArgs.h"
#include "online/session/OnlinePlayManager.h"

void OnlineModsCanvas::Awake() {
    // The object's name is the key, so of two panels with the same name the later one in the list
    // is found.
    for (const Ref<GameObject>& panel : Panels)
        if (GameObject* p = panel.get()) byName_[p->name()] = panel;
}

void OnlineModsCanvas::OnEnable() {
    // Every opening starts at the front, whatever was shown when the canvas closed.
    for (const Ref<GameObject>& panel : Panels)
        if (GameObject* p = panel.get(); p && panel.get() != Front.get()) p->SetActive(false);
    if (GameObject* front = Front.get()) {
        front->SetActive(true);
        current_ = Front;
        currentName_ = front->name();
    }
    hidden_.clear();
    // Objects already inactive are not recorded, so OnDisable does not switch on something that
    // was off before the canvas opened.
    for (const Ref<GameObject>& o : DisableOnEnable)
        if (GameObject* g = o.get(); g && g->activeSelf()) {
            g->SetActive(false);
            hidden_.push_back(o);
        }
    activateSub_ = EventBus::AddListener(
        "OnlineModsCanvasActivatePanel",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<OnlineModsTabEventArgs>()) ActivatePanel(args->Name);
        },
        this);
    closeSub_ = EventBus::AddListener(
        "CloseOnlineModsCanvas", [this](const EventArgs&) { gameObject()->SetActive(false); }, this);
    disconnectedSub_ = EventBus::AddListener(
        "OnlinePlayDisconnected",
        [this](const EventArgs&) {
            gameObject()->SetActive(false);
            if (OnlinePlayManager* manager = OnlinePlayManager::Instance()) manager->Release();
        },
        this);
    AnalyticsService::LogEvent("Online Modes");
}

void OnlineModsCanvas::OnDisable() {
    activateSub_.Reset();
    closeSub_.Reset();
    disconnectedSub_.Reset();
    // Leaving the online screens gives back what they covered.
    for (const Ref<GameObject>& o : hidden_)
        if (GameObject* g = o.get()) g->SetActive(true);
    hidden_.clear();
}

void OnlineModsCanvas::ActivatePanel(const std::string& name) {
    // The old panel is hidden and forgotten before the lookup. An unknown name therefore leaves no
    // current panel and an empty current name, and naming the panel already showing disables and
    // enables it again.
    if (GameObject* current = current_.get()) current->SetActive(false);
    current_ = Ref<GameObject>();
    currentName_.clear();
    const auto it = byName_.find(name);
    if (it == byName_.end() || !it->second) {
        Debug::LogError("no such panel");
        return;
    }
    current_ = it->second;
    currentName_ = name;
    it->second->SetActive(true);
    AnalyticsService::LogEvent("panel: " + name);
}
