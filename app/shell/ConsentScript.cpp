/*
 * Decides at wake-up whether to ask for advert consent; both the language shortcut and the panel's
 * button end in GiveConsent.
 */
#include "app/shell/ConsentScript.h"

#include "app/services/AdsManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"

void ConsentScript::Awake() {
    if (PlayerPrefs::GetInt("consentasked", 0) != 0) return;
    // Marks the question as asked, not as answered: later starts return above, whatever the player
    // did.
    PlayerPrefs::SetInt("consentasked", 1);
    if (Application::systemLanguage() == SystemLanguage::Russian) {
        GiveConsent();
        return;
    }
    if (GameObject* panel = ConsentPanel.get()) panel->SetActive(true);
}

void ConsentScript::GiveConsent() {
    AdsManager::SetConsent(true);
    if (GameObject* panel = ConsentPanel.get()) panel->SetActive(false);
}
