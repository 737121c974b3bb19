#include "app/ServicesSetup.h"

#include "app/services/AnalyticsService.h"
#include "app/services/LanguageSettings.h"
#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "saves/SaveManager.h"

void ServicesSetup::Install() {
    Localization::LoadCsv("MyLocalization");
    Localization::SetLanguage(
        SystemLanguageName(static_cast<SystemLanguage>(LanguageSettings::GetCurrentLanguage())));
    if (PlayerPrefs::GetInt("languageset", 0) == 0) LanguageSettings::SetLanguage(Application::systemLanguage());
    // An error message whose text is missing still says which one it is.
    SaveManager::Instance().Localize = [](std::string_view key) {
        return Localization::Translate(key).value_or(std::string(key));
    };
    // The first main menu starts the remote configuration (AnalyticsService::Init).
    AnalyticsService::FetchedAndActivated = [] { EventBus::DispatchEvent("RemoteConfigFetchedAndActivated"); };
}
