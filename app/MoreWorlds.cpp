/*
 * Turns a click on its own object's button into an EventBus event; without a Button, Awake binds
 * nothing.
 */
#include "app/MoreWorlds.h"

#include "core/EventBus.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void MoreWorlds::Awake() {
    if (Button* button = gameObject()->GetComponent<Button>()) button->onClick.AddListener(this, [this] { OnMoreClicked(); });
}

void MoreWorlds::OnMoreClicked() { EventBus::DispatchEvent("MoreWorldsClicked"); }
