/*
 * Puts the given text in the label, then activates its own object.
 */
#include "online/session/ui/OnlinePlayErrorPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void OnlinePlayErrorPopup::ShowError(const std::string& text) {
    if (Text* t = Message.get()) t->SetText(text);
    gameObject()->SetActive(true);
}
