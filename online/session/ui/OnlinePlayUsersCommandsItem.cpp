#include "online/session/ui/OnlinePlayUsersCommandsItem.h"

#include "engine/ui/Button.h"

void OnlinePlayUsersCommandsItem::Awake() {
    if (auto* button = GetComponent<Button>()) {
        Ref<OnlinePlayUsersCommandsItem> self(this);
        button->onClick.AddListener(this, [self] {
            if (OnlinePlayUsersCommandsItem* item = self.get()) item->OnButtonClick();
        });
    }
}

void OnlinePlayUsersCommandsItem::OnButtonClick() {
    // A copy: the action may destroy this button.
    if (auto action = Action) action();
}
