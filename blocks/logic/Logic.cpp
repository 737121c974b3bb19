#include "blocks/logic/Logic.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "engine/render/MeshRenderer.h"

void Logic::Awake() {
    if (!initialized_) Init();
}

void Logic::Init() {
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiverInput.get()) {
        r->OnSignalReceived = [this](bool value, const Guid& sender) { OnSignalReceived(value, sender); };
        r->OnInputRemoved = [this](const Guid& sender) { OnInputRemoved(sender); };
    }
}

void Logic::Start() {
    // Gates evaluate in the order they started (the bus keeps listeners in order).
    ticks_.Tick = EventBus::AddListener("OnTick", [this](const EventArgs&) { OnTick(); }, this);
    ticks_.FirstTick = EventBus::AddListener("OnFirstTick", [this](const EventArgs&) { OnFirstTick(); }, this);
}

void Logic::OnDestroy() {
    ticks_.Reset();
}

void Logic::SetIsOn(bool value) {
    if (::MeshRenderer* r = MeshRenderer.get())
        if (auto m = r->material()) m->SetColor("_EmissionColor", value ? OnColor : OffColor);
    output_ = value;
    if (::SignalSender* s = SignalSender.get()) s->SetIsOn(value);
}

void Logic::Receive(size_t i, bool value) {
    bool& v = current_[i].second;
    currentOn_ = currentOn_ - v + value;
    v = value;
    expected_ = i + 1 < current_.size() ? i + 1 : 0;
}

void Logic::OnSignalReceived(bool value, const Guid& sender) {
    // Senders deliver in the same order every tick, so the sender is first looked for after the last one.
    const size_t i = expected_;
    if (i < current_.size() && current_[i].first == sender) [[likely]]
        Receive(i, value);
    else
        ReceiveUnexpected(value, sender);
}

void Logic::ReceiveUnexpected(bool value, const Guid& sender) {
    for (size_t i = 0; i < current_.size(); ++i)
        if (current_[i].first == sender) return Receive(i, value);
    current_.emplace_back(sender, value);
    currentOn_ += value;
    expected_ = 0;
}

void Logic::OnInputRemoved(const Guid& sender) {
    std::erase_if(current_, [&](const auto& e) {
        if (e.first != sender) return false;
        currentOn_ -= e.second;
        return true;
    });
    expected_ = 0;
}

bool Logic::Evaluate(LogicType type, const Inputs& inputs) {
    const size_t on = static_cast<size_t>(std::count_if(inputs.begin(), inputs.end(), [](const auto& e) { return e.second; }));
    return Evaluate(type, inputs.size(), on);
}

void Logic::OnTick() {
    // The first evaluation reads the live inputs.
    const size_t inputs = useCurrentInputs_ ? current_.size() : lastInputs_;
    const size_t on = useCurrentInputs_ ? currentOn_ : lastOn_;
    useCurrentInputs_ = false;
    switch (Type) {
        case LogicType::And: case LogicType::Or: case LogicType::Xor:
        case LogicType::Nand: case LogicType::Nor: case LogicType::Nxor:
            SetIsOn(Evaluate(Type, inputs, on));
            break;
    }
    // The inputs as they stand now, after this gate's own deliveries (which may come back to it), are
    // what the next evaluation reads.
    lastInputs_ = current_.size();
    lastOn_ = currentOn_;
}

void Logic::OnFirstTick() {
    if (::SignalSender* s = SignalSender.get()) s->SetIsOn(output_);
}
