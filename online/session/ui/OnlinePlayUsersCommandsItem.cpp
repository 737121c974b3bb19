#include "online/session/ui/OnlinePlayUsersCommandsItem.h"

#include "engine/ui/Button.h"

void OnlinePlayUsersCommandsItem::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener(this, [this] { OnButtonClick(); });
    }
}

void OnlinePlayUsersCommandsItem::OnButtonClick() {
    // A copy: the action may destroy this button.
    if (auto action = Action) action();
}
