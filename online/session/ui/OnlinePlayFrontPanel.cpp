/*
 * Copies values both ways between an OnlinePlayFront and its two widgets. OnEnable refills the
 * region options, wires the change handlers and ends in ShowFront, which writes the front's values
 * to the widgets. User edits travel back through the handlers.
 */
#include "online/session/ui/OnlinePlayFrontPanel.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "online/session/OnlinePlayFront.h"

void OnlinePlayFrontPanel::OnEnable() {
    OnlinePlayFront* front = Front.get();
    if (front == nullptr) return;
    if (Dropdown* d = RegionDropdown.get()) {
        d->ClearOptions();
        d->AddOptions(front->RegionOptions);
        // OnEnable runs on every activation, so earlier listeners go first; otherwise one change
        // would be handled several times.
        d->onValueChanged.RemoveAllListeners();
        d->onValueChanged.AddListener(this, [this](int index) {
            OnlinePlayFront* f = Front.get();
            if (f == nullptr || syncing_) return;
            f->SelectedRegion = index;
            f->OnRegionChange();
        });
    }
    if (InputField* field = NicknameField.get()) {
        field->onValueChanged.RemoveAllListeners();
        field->onValueChanged.AddListener(this, [this](const std::string& text) {
            OnlinePlayFront* f = Front.get();
            if (f != nullptr && !syncing_) f->NicknameField = text;
        });
    }
    ShowFront();
}

void OnlinePlayFrontPanel::ShowFront() {
    const OnlinePlayFront* front = Front.get();
    if (front == nullptr) return;
    // Setting a widget can raise onValueChanged; the flag stops the handlers from taking that for
    // a user's edit and calling OnRegionChange.
    syncing_ = true;
    if (InputField* field = NicknameField.get()) field->SetText(front->NicknameField);
    if (Dropdown* d = RegionDropdown.get()) d->SetValue(front->SelectedRegion);
    syncing_ = false;
}

void OnlinePlayFrontPanel::OnNextClicked() {
    if (OnlinePlayFront* front = Front.get()) front->OnNextClicked();
    // A too short name came back replaced by a generated one.
    ShowFront();
}

void OnlinePlayFrontPanel::OnBackClicked() {
    if (OnlinePlayFront* front = Front.get()) front->OnBackClicked();
}
