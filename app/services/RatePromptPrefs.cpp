#include "app/services/RatePromptPrefs.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

float RatePromptPrefs::PendingSeconds = 0.0f;
bool RatePromptPrefs::ShownThisRun = false;

float RatePromptPrefs::GetTimeSpent() { return PlayerPrefs::GetFloat("timespent", 0.0f); }
void RatePromptPrefs::SetTimeSpent(float seconds) { PlayerPrefs::SetFloat("timespent", seconds); }

bool RatePromptPrefs::ShouldShowRatePopup(bool tutorialRuns) {
    constexpr float kHour = 3600.0f;
    const float spent = GetTimeSpent();
    if (PlayerPrefs::GetInt("dont_show_again_rate", 0) == 1 || PlayerPrefs::GetInt("rated", 0) == 1 || ShownThisRun ||
        tutorialRuns || !(spent > kHour))
        return false;
    const float last = PlayerPrefs::GetFloat("last_rate_popup_time", 0.0f);
    const bool enoughMemory = Application::systemMemorySize() > 2000;
    if (last == 0.0f) return enoughMemory;
    return spent - last > kHour && enoughMemory;
}
