#include "app/services/RatePromptPrefs.h"

#include "engine/platform/PlayerPrefs.h"

float RatePromptPrefs::PendingSeconds = 0.0f;

float RatePromptPrefs::GetTimeSpent() { return PlayerPrefs::GetFloat("timespent", 0.0f); }
void RatePromptPrefs::SetTimeSpent(float seconds) { PlayerPrefs::SetFloat("timespent", seconds); }
