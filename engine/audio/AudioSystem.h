#pragma once
#include <memory>

#include "engine/audio/IAudioBackend.h"

class AudioSource;

// Owns the backend and runs audio once a frame (from an Engine input hook, so sounds advance at the
// start of the frame by its unscaled time): advances the backend, moves the listener, refreshes the
// voices of every playing source.
class AudioSystem {
public:
    static IAudioBackend& backend();
    // Replaces the backend (the desktop installs its device backend); nullptr restores the null one.
    // Voices of the old backend are stopped.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // The frame's work; Engine::Step calls it through the hook. Tests may call it directly.
    static void Update(float unscaledDeltaTime);
    // Makes sure the frame hook is installed (done on first use of any source).
    static void EnsureHooked();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};
