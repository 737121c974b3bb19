/*
 * Holds the one backend and the list of sources that have voices, and drives both once a frame.
 * The first sound played installs the hooks through EnsureHooked; from then on Update advances the
 * backend, places the listener and refreshes the listed sources.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

struct State {
    std::unique_ptr<IAudioBackend> backend;
    std::vector<AudioSource*> sources;  // sources with voices; each removes itself before it dies
    CallbackToken frameHook;
    CallbackToken resetHook;
};

// Never destroyed: sources and hooks may be torn down after other statics at exit.
State& S() {
    static auto* s = new State();
    return *s;
}

}  // namespace

IAudioBackend& AudioSystem::backend() {
    State& s = S();
    // Created on demand, which is also how a null passed to SetBackend ends up as the null
    // backend.
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
    return *s.backend;
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    State& s = S();
    if (s.backend) s.backend->StopAll();
    // Ids belong to the backend that issued them and could match unrelated voices in the next one,
    // so sources forget theirs. Clearing the registered flag lets the next Play list the source
    // again.
    for (AudioSource* source : s.sources) {
        source->voice_ = 0;
        source->oneShots_.clear();
        source->registered_ = false;
    }
    s.sources.clear();
    s.backend = std::move(backend);
}

void AudioSystem::Update(float unscaledDeltaTime) {
    IAudioBackend& b = backend();
    // Advancing comes first, so a voice that ends in this frame is noticed by Refresh in the same
    // frame.
    b.Advance(unscaledDeltaTime);
    if (AudioListener* listener = AudioListener::main()) {
        const Transform* t = listener->transform();
        b.SetListener({t->position(), t->forward(), t->right()});
    }
    // Iterates over a copy, because Refresh may unregister its source and so erase from the
    // original list.
    const std::vector<AudioSource*> sources = S().sources;
    for (AudioSource* source : sources) source->Refresh();
}

void AudioSystem::EnsureHooked() {
    State& s = S();
    // The token doubles as the installed flag, so the hooks are added once.
    if (s.frameHook) return;
    s.frameHook = Engine::AddInputHook([] { Update(Time::unscaledDeltaTime()); });
    s.resetHook = Engine::AddResetHook([] {
        backend().StopAll();
        for (AudioSource* source : S().sources) {
            source->voice_ = 0;
            source->oneShots_.clear();
            source->registered_ = false;
        }
        S().sources.clear();
    });
}

void AudioSystem::Register(AudioSource* source) {
    auto& list = S().sources;
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(S().sources, source); }
