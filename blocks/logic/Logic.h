#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "blocks/logic/LogicType.h"
#include "blocks/logic/detail/TickSubscriptions.h"
#include "core/records/LogicSave.h"
#include "core/util/Guid.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class MultiSignalReceiver;
class SignalSender;

// A logic gate (kinds LogicAnd ... LogicNxor). Inputs are stored per sender as they arrive; the gate
// evaluates only on the ticker's "OnTick", from its inputs as they stood at the end of its previous
// evaluation. So a value reaching it after its evaluation in tick N shows at its output in tick N+2,
// and a loop of gates advances one stage per tick without recursing.
//
// Every gate function depends only on how many inputs there are and how many are on, so the gate keeps
// those two counts as the inputs change and takes them (not a copy of the inputs) after each evaluation.
class Logic final : public Behaviour {
public:
    using Inputs = std::vector<std::pair<Guid, bool>>;  // few entries: a list beats a hash map

    Ref<MultiSignalReceiver> SignalReceiverInput;
    Ref<::SignalSender> SignalSender;
    Ref<::MeshRenderer> MeshRenderer;
    Color OffColor = Color::black;
    Color OnColor = Color::white;
    LogicType Type = LogicType::And;

    bool IsOn() const { return output_; }
    // Emission colour, store, deliver: every write delivers, changed or not.
    void SetIsOn(bool value);

    void Init();
    bool initialized() const { return initialized_; }
    void OnSignalReceived(bool value, const Guid& sender);
    void OnInputRemoved(const Guid& sender);
    void OnTick();
    // Sends the present output again (the colour is left alone).
    void OnFirstTick();

    LogicSave ToSave() const { return {output_}; }

    const Inputs& currentInputs() const { return current_; }

    // Gate function of a set of inputs; none gives false for every type (also the negated ones).
    static bool Evaluate(LogicType type, const Inputs& inputs);
    // The same from how many inputs there are and how many of them are on.
    static bool Evaluate(LogicType type, size_t inputs, size_t on) {
        if (inputs == 0) return false;
        switch (type) {
            case LogicType::And: return on == inputs;
            case LogicType::Or: return on > 0;
            case LogicType::Xor: return on % 2 == 1;
            case LogicType::Nand: return on != inputs;
            case LogicType::Nor: return on == 0;
            case LogicType::Nxor: return on % 2 == 0;
        }
        return false;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReceiveUnexpected(bool value, const Guid& sender);
    void Receive(size_t i, bool value);

    Inputs current_;
    size_t currentOn_ = 0;   // entries of current_ that are on
    size_t lastInputs_ = 0;  // current_ as it stood after the last evaluation: its size
    size_t lastOn_ = 0;      // and how many of it were on
    size_t expected_ = 0;    // where the next value's sender likely is: after the last one's
    bool output_ = false;
    bool initialized_ = false;
    bool useCurrentInputs_ = true;  // the first evaluation reads the live inputs
    detail::TickSubscriptions ticks_;
};
