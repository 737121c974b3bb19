#include "engine/net/AnimatorView.h"

#include "engine/net/NetStream.h"
#include "engine/render/Animator.h"

void AnimatorView::SetParameterSynchronized(std::string name, ParameterType type, SynchronizeType sync) {
    for (auto& p : parameters_) {
        if (p.Name == name) {
            p.Type = type;
            p.Sync = sync;
            return;
        }
    }
    parameters_.push_back(Parameter{std::move(name), type, sync});
}

void AnimatorView::OnNetworkSerialize(NetStream& stream) {
    Animator* animator = GetComponent<Animator>();
    for (const Parameter& p : parameters_) {
        if (p.Sync == SynchronizeType::Disabled) continue;
        if (stream.IsWriting()) {
            switch (p.Type) {
            case ParameterType::Float: stream.SendNext(animator ? animator->GetFloat(p.Name) : 0.0f); break;
            case ParameterType::Int: stream.SendNext(std::int32_t(animator ? animator->GetInteger(p.Name) : 0)); break;
            case ParameterType::Bool:
            case ParameterType::Trigger: stream.SendNext(animator && animator->GetBool(p.Name)); break;
            }
            continue;
        }
        const NetValue& v = stream.ReceiveNext();
        if (!animator) continue;
        switch (p.Type) {
        case ParameterType::Float:
            if (const float* f = v.Get<float>()) animator->SetFloat(p.Name, *f);
            break;
        case ParameterType::Int:
            if (const std::int32_t* i = v.Get<std::int32_t>()) animator->SetInteger(p.Name, *i);
            break;
        case ParameterType::Bool:
            if (const bool* b = v.Get<bool>()) animator->SetBool(p.Name, *b);
            break;
        case ParameterType::Trigger:
            if (const bool* b = v.Get<bool>(); b && *b) animator->SetTrigger(p.Name);
            break;
        }
    }
}
