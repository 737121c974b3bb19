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

void Logic::OnSignalReceived(bool value, const Guid& sender) {
    for (auto& [guid, v] : current_) {
        if (guid == sender) {
            v = value;
            return;
        }
    }
    current_.emplace_back(sender, value);
}

void Logic::OnInputRemoved(const Guid& sender) {
    std::erase_if(current_, [&](const auto& e) { return e.first == sender; });
}

bool Logic::Evaluate(LogicType type, const Inputs& inputs) {
    if (inputs.empty()) return false;
    auto fold = [&](auto op) {
        bool r = inputs.front().second;
        for (size_t i = 1; i < inputs.size(); ++i) r = op(r, inputs[i].second);
        return r;
    };
    const auto AND = [](bool a, bool b) { return a && b; };
    const auto OR = [](bool a, bool b) { return a || b; };
    const auto XOR = [](bool a, bool b) { return a != b; };
    switch (type) {
        case LogicType::And: return fold(AND);
        case LogicType::Or: return fold(OR);
        case LogicType::Xor: return fold(XOR);
        case LogicType::Nand: return !fold(AND);
        case LogicType::Nor: return !fold(OR);
        case LogicType::Nxor: return !fold(XOR);
    }
    return false;
}

void Logic::OnTick() {
    const Inputs& source = useCurrentInputs_ ? current_ : lastTick_;
    useCurrentInputs_ = false;
    switch (Type) {
        case LogicType::And: case LogicType::Or: case LogicType::Xor:
        case LogicType::Nand: case LogicType::Nor: case LogicType::Nxor:
            SetIsOn(Evaluate(Type, source));
            break;
    }
    // The copy for the next evaluation, in place while the inputs stay the same senders.
    if (lastTick_.size() == current_.size())
        std::copy(current_.begin(), current_.end(), lastTick_.begin());
    else
        lastTick_ = current_;
}

void Logic::OnFirstTick() {
    if (::SignalSender* s = SignalSender.get()) s->SetIsOn(output_);
}
