#pragma once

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
// evaluates only on the ticker's "OnTick", from the copy of its inputs taken at the end of its
// previous evaluation. So a value reaching it after its evaluation in tick N shows at its output in
// tick N+2, and a loop of gates advances one stage per tick without recursing.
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Inputs current_;
    Inputs lastTick_;
    bool output_ = false;
    bool initialized_ = false;
    bool useCurrentInputs_ = true;  // the first evaluation reads the live inputs
    detail::TickSubscriptions ticks_;
};
