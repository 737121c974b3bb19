#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "blocks/logic/detail/TickSubscriptions.h"
#include "core/IExtraSettings.h"
#include "core/records/TimerSave.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class MultiSignalReceiver;
class SignalSender;

// The timer (item kind Timer): a delay line of BufferSize ticks. Each "OnTick" takes the last input
// value in and, once the line is full, sends the value that came in BufferSize ticks earlier.
class Timer final : public Behaviour, public IExtraSettings {
public:
    static constexpr int32_t kTicksPerSecond = 40;
    static constexpr size_t kDisplaySize = 50;
    // Longest line we keep (an hour of ticks): sizes from saves and peers are limited to 0..this.
    static constexpr int32_t kMaxBufferSize = 3600 * kTicksPerSecond;

    Ref<MultiSignalReceiver> SignalReceiverInput;
    Ref<::SignalSender> SignalSender;
    Ref<::MeshRenderer> MeshRenderer;
    std::deque<bool> Buffer;  // oldest first

    bool IsOn() const { return output_; }
    void SetIsOn(bool value);
    int32_t BufferSize() const { return bufferSize_; }
    // Clears the item's hash: the size is part of its extra data.
    void SetBufferSize(int32_t size);
    bool input() const { return input_; }

    void Init();
    bool initialized() const { return initialized_; }
    void OnTick();
    void OnFirstTick();

    // The 50 values drawn on the body (the shader's "_Buffer" array).
    const std::array<float, kDisplaySize>& display() const { return display_; }

    TimerSave ToSave() const;
    // As the restorer does after Init: the saved output (sent at once), size and line. A saved line
    // longer than the kept maximum loses its oldest values.
    void ApplySave(const TimerSave& save);

    // {"BufferSize":n}
    std::string GetExtraJson() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildDisplay();

    int32_t bufferSize_ = 40;
    bool output_ = false;
    bool initialized_ = false;
    bool input_ = false;
    std::array<float, kDisplaySize> display_{};
    detail::TickSubscriptions ticks_;
};
