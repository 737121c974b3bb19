/*
 * Builds the shell's objects in code: log handlers, world music and the canvas popups. Each popup
 * is made of a hidden backdrop, a hidden box and a separate handler object, whose references are
 * filled in here after the component is added. Buttons reach their handler's methods through
 * OnClick. The three public functions are independent of each other; the caller picks those a
 * scene needs.
 */
#include "app/shell/ShellServices.h"

#include "app/WebClients.h"
#include "app/services/Localization.h"
#include "app/services/LogOutputHandler.h"
#include "app/shell/ErrorDisplay.h"
#include "app/shell/LogsCollector.h"
#include "app/shell/MusicEnabler.h"
#include "app/shell/RateEventHandler.h"
#include "app/shell/SaveScreenshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace {

const Color kPanel(0.07f, 0.09f, 0.12f, 0.95f);
const Color kControl(0.2f, 0.45f, 0.75f, 1);

// A shown text from the table; none leaves the control's text empty.
std::string Shown(std::string_view key) { return Localization::Translate(key).value_or(std::string()); }

// Makes a see-through black layer stretched over the canvas. It starts hidden, and the popup's
// handler shows and hides it together with the box.
GameObject* Back(Transform* canvas, const char* name) {
    GameObject* back = GameObject::Create(name, canvas);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.35f));
    back->SetActive(false);
    return back;
}

// Adds a 150 by 36 button at the bottom centre of the parent, moved by position, that calls one
// method of the handler. The template lets both popup handlers share it.
template <class Handler>
void OnClick(Transform* parent, const char* name, const std::string& caption, const Vector2& position,
             Handler* handler, void (Handler::*action)()) {
    // The click listener holds a Ref instead of the raw pointer and checks it at each click, so a
    // click with no handler left does nothing.
    Ref<Handler> ref(handler);
    UiLayout::MakeButton(parent, name, "Label", caption, {0.5f, 0}, position, {150, 36}, kControl)
        ->onClick.AddListener([ref, action] {
            if (Handler* h = ref.get()) (h->*action)();
        });
}

void AddErrorPopup(Transform* canvas) {
    GameObject* back = Back(canvas, "ErrorDarkBack");
    GameObject* popup = UiLayout::Box(canvas, "ErrorPopup", {0.5f, 0.5f}, {0, 0}, {460, 200}, kPanel);
    // Starts empty; ErrorDisplay sets the text for each message.
    Text* message = UiLayout::Label(popup->transform(), "ErrorPopupMessage", "", {0.5f, 1}, {0, -18}, {420, 110}, 18);
    popup->SetActive(false);
    // The handler gets its own object because the popup is inactive most of the time: on the
    // popup, it could not start and subscribe until something else had shown it.
    auto* display = GameObject::Create("ErrorDisplay", canvas)->AddComponent<ErrorDisplay>();
    display->DarkBack = back;
    display->MessagePopup = popup;
    display->Message = message;
    OnClick(popup->transform(), "ErrorCloseButton", Shown("ErrorPopup.Ok"), {0, 16}, display, &ErrorDisplay::Close);
}

void AddRatePopup(Transform* canvas) {
    GameObject* back = Back(canvas, "RateDarkBack");
    GameObject* popup = UiLayout::Box(canvas, "RatePopup", {0.5f, 0.5f}, {0, 0}, {520, 210}, kPanel);
    UiLayout::Label(popup->transform(), "RateMessage", Shown("RatePopup.Text"),
                    {0.5f, 1}, {0, -24}, {480, 80}, 20);
    popup->SetActive(false);
    // Kept apart from the hidden popup for the same reason as ErrorDisplay, so that it hears
    // "ShowRatePopup".
    auto* handler = GameObject::Create("RateEventHandler", canvas)->AddComponent<RateEventHandler>();
    handler->DarkBack = back;
    handler->RatePopup = popup;
    // Offsets of -165, 0 and 165 with 150 wide buttons leave gaps of 15. The row is 480 wide and
    // fits the 520 wide box.
    OnClick(popup->transform(), "RateButton", Shown("RatePopup.Rate"), {-165, 18}, handler, &RateEventHandler::Rate);
    // Later goes straight to Close, so no answer is stored.
    OnClick(popup->transform(), "RateLaterButton", Shown("RatePopup.Later"), {0, 18}, handler, &RateEventHandler::Close);
    OnClick(popup->transform(), "RateNeverButton", Shown("RatePopup.Never"), {165, 18}, handler, &RateEventHandler::NeverAskAgain);
}

}  // namespace

void ShellServices::AddLogHandlers() {
    GameObject* logs = GameObject::Create("LogsCollector");
    // Added without looking for an earlier one; a duplicate destroys its object in its own Start.
    logs->AddComponent<LogsCollector>();
    // The sender is made only when an endpoint is set and no other sender is found, so repeated
    // calls don't add more.
    if (!LogOutputHandler::EndpointSetting.empty() && !GameObject::FindObjectOfType<LogOutputHandler>()) {
        auto* sender = GameObject::Create("LogOutputHandler")->AddComponent<LogOutputHandler>();
        sender->Endpoint = LogOutputHandler::EndpointSetting;
        // The sender gets a pointer to the client, which therefore has to outlive it.
        sender->Http = &WebClients::Install();
    }
}

void ShellServices::AddWorldMusic() {
    GameObject* music = GameObject::Create("Music");
    auto* source = music->AddComponent<AudioSource>();
    // MusicEnabler decides from the world's stored flag whether to play, so the source must not
    // start by itself.
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    music->AddComponent<MusicEnabler>()->AudioSource = source;
}

void ShellServices::AddCanvasViews(Transform* canvas) {
    AddErrorPopup(canvas);
    AddRatePopup(canvas);
    // Needs no references: the key, prefix and counter keep their defaults.
    GameObject::Create("SaveScreenshot", canvas)->AddComponent<SaveScreenshot>();
}
