/*
 * Delays a signal by a set number of ticks. The receiver callback only stores the latest value in
 * input_; the tick listener moves it into Buffer and sends what drops out at the old end. Of
 * several values arriving between two ticks, only the last one counts. Init wires the input and
 * Start the clock, so the delay line needs both.
 */
#include "blocks/logic/Timer.h"

#include "core/records/extras/TimerExtra.h"

#include <algorithm>
#include <cmath>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "engine/scene/GameObject.h"

void Timer::Awake() {
    if (!initialized_) Init();
}

void Timer::Init() {
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiverInput.get()) {
        r->OnSignalReceived = [this](bool value, const Guid&) { input_ = value; };
        // The input keeps the false the parting delivered just before.
        r->OnInputRemoved = [this](const Guid&) { SetIsOn(false); };
    }
}

void Timer::Start() {
    ticks_.Tick = EventBus::AddListener("OnTick", [this](const EventArgs&) { OnTick(); }, this);
    ticks_.FirstTick = EventBus::AddListener("OnFirstTick", [this](const EventArgs&) { OnFirstTick(); }, this);
}

void Timer::OnDestroy() {
    ticks_.Reset();
}

void Timer::SetIsOn(bool value) {
    output_ = value;
    if (::SignalSender* s = SignalSender.get()) s->SetIsOn(value);
}

void Timer::SetBufferSize(int32_t size) {
    bufferSize_ = std::clamp(size, 0, kMaxBufferSize);
    if (::MultiBlock* item = GetComponentInParent<::MultiBlock>()) item->ClearCachedHash();
}

// With size 2 and [a, b] held, c makes three entries, so a drops out and is sent. At size 0 the
// value goes out in the tick that took it in. After the size was cut, several drop out and only
// the last of them is sent.
void Timer::OnTick() {
    Buffer.push_back(input_);
    const auto size = static_cast<size_t>(bufferSize_);
    if (Buffer.size() > size) {
        bool last = false;
        while (Buffer.size() > size) {
            last = Buffer.front();
            Buffer.pop_front();
        }
        SetIsOn(last);
    } else if (Buffer.size() < size) {
        // A short line is padded with false on the old side; nothing is sent in this tick.
        Buffer.insert(Buffer.begin(), size - Buffer.size(), false);
    }
    BuildDisplay();
}

void Timer::BuildDisplay() {
    for (size_t p = 0; p < kDisplaySize; ++p) {
        const auto d = static_cast<int32_t>(std::floor(static_cast<float>(bufferSize_) / 50.0f * static_cast<float>(p)));
        // At size 40, p = 2 gives d = 1 and index 39, the newest value; p = 0 gives 40, past the
        // end, drawn as 0.
        const auto i = static_cast<size_t>(bufferSize_ - d);
        display_[p] = i < Buffer.size() && Buffer[i] ? 1.0f : 0.0f;
    }
}

void Timer::OnFirstTick() {
    if (::SignalSender* s = SignalSender.get()) s->SetIsOn(output_);
}

TimerSave Timer::ToSave() const {
    TimerSave s;
    s.IsOn = output_;
    s.Buffer.assign(Buffer.begin(), Buffer.end());
    s.BufferSize = bufferSize_;
    return s;
}

void Timer::ApplySave(const TimerSave& save) {
    SetIsOn(save.IsOn);
    SetBufferSize(save.BufferSize);
    const size_t keep = std::min(save.Buffer.size(), static_cast<size_t>(kMaxBufferSize));
    // The kept part need not match bufferSize_; the next OnTick trims or pads it.
    Buffer.assign(save.Buffer.end() - static_cast<std::ptrdiff_t>(keep), save.Buffer.end());
}

std::string Timer::GetExtraJson() const { return TimerExtra{.BufferSize = bufferSize_}.ToJson(); }
