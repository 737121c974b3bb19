/*
 * Shows the current language as a flag or, without a picture, as its code, and chooses again on
 * each language change. The listener captures a bare this, so OnDestroy has to reset the
 * subscription.
 */
#include "app/language/LanguageButton.h"

#include <string>

#include "app/services/LanguageSettings.h"
#include "core/EventBus.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LanguageButton::Start() {
    languageSub_ = EventBus::AddListener("OnLanguageChanged", [this](const EventArgs&) { RefreshFlag(); }, this);
    RefreshFlag();
}

void LanguageButton::RefreshFlag() {
    const std::string code = LanguageSettings::GetLanguageCode(LanguageSettings::GetCurrentLanguage());
    std::shared_ptr<Sprite> flag = FindSprite ? FindSprite("Flags/" + code) : nullptr;
    // Comes before the image, because moving the flag there leaves it null.
    if (Text* label = CodeLabel.get()) label->SetText(flag ? std::string() : code);
    if (Image* image = FlagImage.get()) image->SetSprite(std::move(flag));
}
