/*
 * Renders text into clips on a std::async worker and plays them from Update, which polls the
 * future without blocking. Speak fills either the single future or the single waiting slot, and
 * Update empties the future before it starts the waiting job. The engine behind it all is one
 * shared slot guarded by a mutex.
 */
#include "engine/audio/SpeechSynthesizer.h"

#include <chrono>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SpeechEngine.h"

namespace {

std::mutex& EngineMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<ISpeechEngine>& EngineSlot() {
    static std::shared_ptr<ISpeechEngine> engine = std::make_shared<EspeakSpeechEngine>();
    return engine;
}

}  // namespace

void SpeechSynthesizer::SetEngine(std::shared_ptr<ISpeechEngine> engine) {
    std::lock_guard lock(EngineMutex());
    EngineSlot() = engine ? std::move(engine) : std::make_shared<EspeakSpeechEngine>();
}

// Hands out a shared_ptr copy, so a render under way keeps its engine alive after SetEngine swaps
// the slot.
std::shared_ptr<ISpeechEngine> SpeechSynthesizer::engine() {
    std::lock_guard lock(EngineMutex());
    return EngineSlot();
}

// A copy (Instantiate) keeps the settings, not a render in flight.
SpeechSynthesizer::SpeechSynthesizer(const SpeechSynthesizer& other)
    : Behaviour(other), BaseFrequency(other.BaseFrequency), Voicing(other.Voicing), Output(other.Output) {}

void SpeechSynthesizer::Speak(std::string text, bool interrupt) {
    // Frequency and voicing are captured now, so later changes do not touch a text already asked
    // for.
    Job job{std::move(text), BaseFrequency, Voicing == VoicingSource::Whisper, interrupt};
    if (pending_.valid()) {
        waiting_ = std::move(job);
        return;
    }
    StartJob(std::move(job));
}

void SpeechSynthesizer::StartJob(Job job) {
    pendingInterrupt_ = job.interrupt;
    std::shared_ptr<ISpeechEngine> worker = engine();
    pending_ = std::async(std::launch::async, [worker, job = std::move(job)] {
        return worker->Render(job.text, job.frequency, job.whisper);
    });
}

void SpeechSynthesizer::WaitForRender() {
    if (pending_.valid()) pending_.wait();
}

void SpeechSynthesizer::Update() {
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves pending_ invalid, which is what lets StartJob fill it again below, even when
    // the clip is null.
    std::shared_ptr<AudioClip> clip = pending_.get();
    if (clip) {
        lastClip_ = clip;
        if (AudioSource* source = Output.get()) {
            if (pendingInterrupt_) source->Stop();
            source->PlayOneShot(clip);
        }
    }
    if (waiting_) {
        Job next = std::move(*waiting_);
        waiting_.reset();
        StartJob(std::move(next));
    }
}
