#pragma once

// Play-time bookkeeping of the rate prompt: the stored "timespent" (float seconds of play) and the
// seconds not yet added to it, which the event bus increases every frame.
class RatePromptPrefs {
public:
    static float GetTimeSpent();
    static void SetTimeSpent(float seconds);

    static float PendingSeconds;
};
