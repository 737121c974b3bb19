#pragma once

#include <functional>

// Play-time bookkeeping of the rate prompt: the stored "timespent" (float seconds of play) and the
// seconds not yet added to it, which the event bus increases every frame; whether the prompt is due,
// and the player's answers to it.
class RatePromptPrefs {
public:
    static float GetTimeSpent();
    static void SetTimeSpent(float seconds);
    static bool IsRated();
    static void SetRated(bool rated);
    static bool IsNeverAskAgain();
    static void SetNeverAskAgain(bool never);
    // "timespent" when the prompt last showed; 0 = never.
    static float GetLastPopupTime();
    static void SetLastPopupTime(float seconds);
    // The prompt shows now: not again this run, and the next hour counts from here.
    static void MarkShown();

    // Not after a rating or "never ask again", not twice a run, not in the tutorial, and only after an
    // hour of play (another hour since it last showed), on a device with more than 2000 MB of memory.
    static bool ShouldShowRatePopup(bool tutorialRuns);

    static float PendingSeconds;
    static bool ShownThisRun;
    // Megabytes of system memory; unset = Application::systemMemorySize() (tests pin it).
    static inline std::function<int()> SystemMemoryMb;
};
