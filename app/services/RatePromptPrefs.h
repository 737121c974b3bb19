#pragma once

// Play-time bookkeeping of the rate prompt: the stored "timespent" (float seconds of play) and the
// seconds not yet added to it, which the event bus increases every frame; and whether the prompt is due.
class RatePromptPrefs {
public:
    static float GetTimeSpent();
    static void SetTimeSpent(float seconds);

    // Not after a rating or "never ask again", not twice a run, not in the tutorial, and only after an
    // hour of play (another hour since it last showed), on a device with more than 2000 MB of memory.
    static bool ShouldShowRatePopup(bool tutorialRuns);

    static float PendingSeconds;
    static bool ShownThisRun;
};
