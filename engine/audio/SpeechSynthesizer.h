#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class ISpeechEngine;

// Speaks texts through its AudioSource. Rendering runs on a worker, one text at a time; a text asked
// for meanwhile waits (a newer one replaces it). The clip is played on the frame it is ready.
class SpeechSynthesizer final : public Behaviour {
public:
    enum class VoicingSource { Natural = 0, Whisper = 1 };

    int BaseFrequency = 220;
    VoicingSource Voicing = VoicingSource::Natural;
    Ref<AudioSource> Output;

    // `interrupt` stops what is playing first.
    void Speak(std::string text, bool interrupt = false);
    bool isRendering() const { return pending_.valid() || waiting_.has_value(); }
    // The last clip rendered (tests, diagnostics).
    const std::shared_ptr<const AudioClip>& lastClip() const { return lastClip_; }
    // Blocks until the current render is done (tests); its clip is played at the next Update.
    void WaitForRender();

    // The engine every synthesizer uses; espeak-ng unless replaced (tests).
    static void SetEngine(std::shared_ptr<ISpeechEngine> engine);
    static std::shared_ptr<ISpeechEngine> engine();

    SpeechSynthesizer() = default;
    SpeechSynthesizer(const SpeechSynthesizer& other);
    void Update() override;

private:
    struct Job {
        std::string text;
        int frequency;
        bool whisper;
        bool interrupt;
    };
    void StartJob(Job job);
    std::future<std::shared_ptr<AudioClip>> pending_;
    bool pendingInterrupt_ = false;
    std::optional<Job> waiting_;
    std::shared_ptr<const AudioClip> lastClip_;
};
