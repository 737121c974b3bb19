#include "app/services/RatePromptPrefs.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

float RatePromptPrefs::PendingSeconds = 0.0f;
bool RatePromptPrefs::ShownThisRun = false;

float RatePromptPrefs::GetTimeSpent() { return PlayerPrefs::GetFloat("timespent", 0.0f); }
void RatePromptPrefs::SetTimeSpent(float seconds) { PlayerPrefs::SetFloat("timespent", seconds); }
bool RatePromptPrefs::IsRated() { return PlayerPrefs::GetInt("rated", 0) == 1; }
void RatePromptPrefs::SetRated(bool rated) { PlayerPrefs::SetInt("rated", rated ? 1 : 0); }
bool RatePromptPrefs::IsNeverAskAgain() { return PlayerPrefs::GetInt("dont_show_again_rate", 0) == 1; }
void RatePromptPrefs::SetNeverAskAgain(bool never) { PlayerPrefs::SetInt("dont_show_again_rate", never ? 1 : 0); }
float RatePromptPrefs::GetLastPopupTime() { return PlayerPrefs::GetFloat("last_rate_popup_time", 0.0f); }
void RatePromptPrefs::SetLastPopupTime(float seconds) { PlayerPrefs::SetFloat("last_rate_popup_time", seconds); }

void RatePromptPrefs::MarkShown() {
    ShownThisRun = true;
    SetLastPopupTime(GetTimeSpent());
}

bool RatePromptPrefs::ShouldShowRatePopup(bool tutorialRuns) {
    constexpr float kHour = 3600.0f;
    const float spent = GetTimeSpent();
    if (IsNeverAskAgain() || IsRated() || ShownThisRun || tutorialRuns || !(spent > kHour)) return false;
    const float last = GetLastPopupTime();
    const int memory = SystemMemoryMb ? SystemMemoryMb() : Application::systemMemorySize();
    const bool enoughMemory = memory > 2000;
    if (last == 0.0f) return enoughMemory;
    return spent - last > kHour && enoughMemory;
}
