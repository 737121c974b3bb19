/*
 * Renders text to mono clips, either through espeak-ng or as recorded requests with silent
 * results. The espeak path filters the text, takes a process-wide lock, sets voice and pitch, and
 * collects samples through a callback into a local vector that becomes the clip.
 */
#include "engine/audio/SpeechEngine.h"

#include <algorithm>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Debug.h"

#if BRICKMOR_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace {

// One mutex for all engine instances, because the state it guards belongs to the library and not
// to an object.
std::mutex& EspeakMutex() {
    static std::mutex m;
    return m;
}

#if BRICKMOR_HAVE_ESPEAK
int OnSamples(short* wav, int count, espeak_EVENT* events) {
    // The user data is the vector Render passed to espeak_Synth. Samples are scaled from 16 bits,
    // so 16384 becomes 0.5; returning 0 tells espeak to continue.
    auto* out = static_cast<std::vector<float>*>(events ? events->user_data : nullptr);
    if (out && wav)
        for (int i = 0; i < count; ++i) out->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;
}

// espeak keeps one global state: set up once, under the lock.
int EspeakRate() {
    // The result is kept even on failure, so a failed start is logged once and later renders
    // return nullptr without retrying.
    static int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (r > 0) espeak_SetSynthCallback(OnSamples);
        else Debug::LogError("speech: espeak-ng could not start");
        return r;
    }();
    return rate;
}
#endif

}  // namespace

int EspeakSpeechEngine::PitchFor(int baseFrequency) {
    // 60..400 Hz spread over espeak's 0..100.
    const float t = (static_cast<float>(baseFrequency) - 60.0f) / 340.0f;
    // Adding 0.5 rounds to the nearest step: 230 Hz gives 50 and 120 Hz gives 18. Frequencies
    // outside the range clamp to 0 or 100.
    return std::clamp(static_cast<int>(t * 100.0f + 0.5f), 0, 100);
}

std::string EspeakSpeechEngine::PlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, the bytes of multi-byte UTF-8 characters are negative and would be
        // dropped as control characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n') continue;
        if (c == 0x7f) continue;
        out.push_back(ch);
    }
    return out;
}

std::shared_ptr<AudioClip> EspeakSpeechEngine::Render(const std::string& text, int baseFrequency, bool whisper) {
#if BRICKMOR_HAVE_ESPEAK
    const std::string plain = PlainText(text);
    std::lock_guard lock(EspeakMutex());
    const int rate = EspeakRate();
    if (rate <= 0) return nullptr;
    // Voice and pitch persist in the library between calls, so both are set for each text.
    espeak_SetVoiceByName(whisper ? "en+whisper" : "en");
    espeak_SetParameter(espeakPITCH, PitchFor(baseFrequency), 0);
    std::vector<float> samples;
    // Plain UTF-8 only: neither espeakSSML nor espeakPHONEMES, so no markup reaches the voice.
    const espeak_ERROR err = espeak_Synth(plain.c_str(), plain.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                          nullptr, &samples);
    if (err != EE_OK) {
        Debug::LogError("speech: espeak-ng refused the text");
        return nullptr;
    }
    // Waits for synthesis to finish before the vector is read and moved.
    espeak_Synchronize();
    // Text that yields no sound gives one silent frame, keeping it distinct from the nullptr of a
    // failure.
    if (samples.empty()) return AudioClip::CreateSilent("speech", 1, 1, rate);
    return AudioClip::Create("speech", std::move(samples), 1, rate);
#else
    (void)text;
    (void)baseFrequency;
    (void)whisper;
    Debug::LogWarning("speech: built without espeak-ng");
    return nullptr;
#endif
}

std::shared_ptr<AudioClip> RecordingSpeechEngine::Render(const std::string& text, int baseFrequency, bool whisper) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({text, baseFrequency, whisper});
    }
    // 441 frames at 44100 Hz last 10 ms.
    return AudioClip::CreateSilent("speech", 441, 1, 44100);
}

std::vector<RecordingSpeechEngine::Request> RecordingSpeechEngine::requests() const {
    // Returns a copy made under the lock, so the caller can read it while Render adds more.
    std::lock_guard lock(mutex_);
    return requests_;
}
