#pragma once
#include <string>
#include <vector>

#include "engine/net/INetworkObservable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;

// Streams chosen parameters of the Animator on its object (observed by a NetworkView).
class AnimatorView final : public Behaviour, public INetworkObservable {
public:
    enum class ParameterType : std::uint8_t { Float, Int, Bool, Trigger };
    enum class SynchronizeType : std::uint8_t { Disabled, Discrete, Continuous };
    struct Parameter {
        std::string Name;
        ParameterType Type = ParameterType::Float;
        SynchronizeType Sync = SynchronizeType::Discrete;
    };

    void SetParameterSynchronized(std::string name, ParameterType type, SynchronizeType sync);
    const std::vector<Parameter>& parameters() const { return parameters_; }
    void OnNetworkSerialize(NetStream& stream) override;

private:
    std::vector<Parameter> parameters_;
};
