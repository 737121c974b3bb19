#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip;

// Turns text into PCM. Called off the main thread, one text at a time (the synthesizer component
// serialises its calls). The text is plain UTF-8: no markup or phoneme input is ever interpreted.
class ISpeechEngine {
public:
    virtual ~ISpeechEngine() = default;
    // A mono clip, or nullptr when nothing could be rendered.
    virtual std::shared_ptr<AudioClip> Render(const std::string& text, int baseFrequency, bool whisper) = 0;
};

// espeak-ng's library: pitch follows baseFrequency monotonically, whisper picks its whisper voice.
class EspeakSpeechEngine final : public ISpeechEngine {
public:
    std::shared_ptr<AudioClip> Render(const std::string& text, int baseFrequency, bool whisper) override;
    // espeak's pitch setting (0..100) for a base frequency in Hz.
    static int PitchFor(int baseFrequency);
    // The text with control characters other than tab and newline dropped (invalid UTF-8 is
    // espeak's to skip).
    static std::string PlainText(const std::string& text);
};

// A test stand-in: records each request and returns a short silent clip.
class RecordingSpeechEngine final : public ISpeechEngine {
public:
    struct Request {
        std::string text;
        int baseFrequency;
        bool whisper;
    };
    std::shared_ptr<AudioClip> Render(const std::string& text, int baseFrequency, bool whisper) override;
    std::vector<Request> requests() const;

private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};
