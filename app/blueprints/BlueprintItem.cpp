/*
 * Turns a click on a blueprint row into an event carrying the row's path. The click doesn't touch
 * the highlight; that changes only when SetSelected is called.
 */
#include "app/blueprints/BlueprintItem.h"

#include "app/blueprints/BlueprintSelectedEventArgs.h"
#include "core/EventBus.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void BlueprintItem::Awake() {
    if (Button* button = GetComponent<Button>()) button->onClick.AddListener(this, [this] { OnClick(); });
}

void BlueprintItem::SetSelected(bool on) {
    selected_ = on;
    if (GameObject* highlight = Selection.get()) highlight->SetActive(on);
}

void BlueprintItem::OnClick() const {
    BlueprintSelectedEventArgs args;
    args.Path = Model.Path;
    EventBus::DispatchEvent("BlueprintSelected", args);
}
