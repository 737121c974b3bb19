#pragma once

// How one playing voice sounds; set from the main thread, read by the mixer.
struct VoiceParams {
    float volume = 1.0f;  // linear gain, mixer group volume already applied
    float pitch = 1.0f;   // playback rate; <= 0 holds the voice still
    float pan = 0.0f;     // -1 left .. 1 right
    bool loop = false;
};
