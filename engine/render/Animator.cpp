/*
 * Steps a small state machine by time and tells listeners about it, while storing parameters, IK
 * goals and bones for others to read. Setters write named parameters; Advance then consumes a
 * trigger, moves the current state's timeline, fires the events it passed and ends with the IK
 * listeners. Play is the one way into a state, whether called from outside, by a transition or at
 * a timeline's end. Listeners may call back into the animator, so listener ids are collected first
 * and looked up again before each call.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// Listener ids start again at 1 in the copy; tokens from the source stay bound to the source.
Animator::Animator(const Animator& other)
    : Behaviour(other), speed(other.speed), params_(other.params_), states_(other.states_),
      transitions_(other.transitions_), state_(other.state_), normalizedTime_(other.normalizedTime_),
      timelineFresh_(other.timelineFresh_), goals_(other.goals_), lookAt_(other.lookAt_), bones_(other.bones_) {}

Animator::~Animator() = default;

// Writing under an existing name changes its type but keeps its value and velocity until the
// caller overwrites them. The type matters to Advance, which accepts a parameter as a trigger only
// while it is typed Trigger.
Animator::Param& Animator::Write(std::string_view name, ParamType type) {
    auto it = params_.find(name);
    if (it == params_.end()) it = params_.emplace(std::string(name), Param{}).first;
    it->second.type = type;
    return it->second;
}

const Animator::Param* Animator::Read(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(std::string_view name, bool value) { Write(name, ParamType::Bool).value = value ? 1.0f : 0.0f; }

bool Animator::GetBool(std::string_view name) const {
    const Param* p = Read(name);
    return p && p->value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    Param& p = Write(name, ParamType::Float);
    p.value = value;
    // Drops the damping speed, so a later damped SetFloat starts from rest.
    p.velocity = 0.0f;
}

// The velocity lives in the parameter between calls, so the smoothing needs repeated calls, one
// per step. A new parameter starts from 0; a dampTime of 0 or less jumps straight to the value.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param& p = Write(name, ParamType::Float);
    if (dampTime <= 0.0f) {
        p.value = value;
        p.velocity = 0.0f;
        return;
    }
    p.value = Mathf::SmoothDamp(p.value, value, p.velocity, dampTime, Mathf::Infinity, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = Read(name);
    return p ? p->value : 0.0f;
}

// Stored as a float, which holds whole numbers exactly up to 16777216 in magnitude.
void Animator::SetInteger(std::string_view name, int value) { Write(name, ParamType::Int).value = float(value); }

int Animator::GetInteger(std::string_view name) const {
    const Param* p = Read(name);
    // Truncates towards zero: a float parameter of 2.9 reads as 2, and -2.9 as -2.
    return p ? int(p->value) : 0;
}

void Animator::SetTrigger(std::string_view name) { Write(name, ParamType::Trigger).value = 1.0f; }

void Animator::ResetTrigger(std::string_view name) { Write(name, ParamType::Trigger).value = 0.0f; }

// Replaces a state of the same name in place, which keeps names unique for FindState.
void Animator::AddState(AnimatorState state) {
    for (AnimatorState& s : states_)
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

// The order of adding is the priority: Advance takes the first transition that matches.
void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

const AnimatorState* Animator::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// Playing the current state again restarts it. Nothing fires here; events wait for the timeline
// step in Advance.
void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    state_ = std::string(stateName);
    normalizedTime_ = std::max(normalizedTime, 0.0f);
    timelineFresh_ = true;
}

void Animator::Advance(float deltaTime) {
    // 1. Transitions on triggers.
    for (const AnimatorTransition& t : transitions_) {
        if (!t.from.empty() && t.from != state_) continue;
        auto it = params_.find(t.trigger);
        if (it == params_.end() || it->second.type != ParamType::Trigger || it->second.value == 0.0f) continue;
        // Consumes this trigger alone. The break below allows one transition per step, so other
        // set triggers wait for later steps.
        it->second.value = 0.0f;
        Play(t.to);
        break;
    }

    // 2. The timeline: events in (previous, current], or [start, current] right after entering.
    if (const AnimatorState* s = FindState(state_); s && s->length > 0.0f) {
        const std::string entered = state_;
        const float from = normalizedTime_;
        // With a length of 2 s and speed 1, a step of 0.5 s adds 0.25. A negative speed holds the
        // timeline still.
        const float to = from + std::max(deltaTime * speed, 0.0f) / s->length;
        const bool fresh = timelineFresh_;
        timelineFresh_ = false;
        // Which events fire: every cycle crossed counts (a loop passes its events once per cycle).
        std::vector<std::string> fired;
        // A loop going from 0.9 to 2.1 checks cycles 0 to 2, so an event at 0.5 is tested at 0.5,
        // 1.5 and 2.5 and fires once, at 1.5.
        const int firstCycle = int(std::floor(from)), lastCycle = s->loop ? int(std::floor(to)) : 0;
        for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
            for (const AnimationEvent& e : s->events) {
                const float at = float(cycle) + e.normalizedTime;
                // Leaving out the start keeps an event at a step boundary from firing twice: a
                // step ending at 0.5 fires it, the next one starting at 0.5 does not.
                if (((fresh && at >= from) || at > from) && at <= to) fired.push_back(e.name);
            }
        // Set before the events fire, so listeners read the new position and a Play made by one of
        // them is not overwritten.
        normalizedTime_ = s->loop ? to : std::min(to, 1.0f);
        for (const std::string& name : fired) {
            FireEvent(name);
            if (state_ != entered) break;  // a listener moved the state on
        }
        // A state chosen by a listener wins over `next`. Time past the end is not carried over:
        // reaching 1.3 still enters `next` at 0.
        if (!s->loop && to >= 1.0f && state_ == entered && !s->next.empty()) Play(s->next);
    } else {
        timelineFresh_ = false;
    }

    // 3. The IK pass.
    std::vector<uint64_t> ids;
    for (const Listener& l : listeners_)
        if (l.ik) ids.push_back(l.id);
    // A listener removed by an earlier one is no longer found and is skipped; one added during the
    // pass waits for the next. The break after the call matters, as the call may have changed
    // listeners_ under the loop.
    for (uint64_t id : ids)
        for (const Listener& l : listeners_)
            if (l.id == id) {
                auto fn = l.ik;  // the listener may remove itself
                fn(0);
                break;
            }
}

void Animator::Update() { Advance(Time::deltaTime()); }

// Holds a Ref rather than a bare pointer, so a token that outlives the animator does nothing.
CallbackToken Animator::MakeToken(uint64_t id) {
    return CallbackToken([self = Ref<Animator>(this), id] {
        if (Animator* a = self.get()) a->RemoveListener(id);
    });
}

CallbackToken Animator::AddEventListener(std::string eventName, std::function<void()> fn) {
    const uint64_t id = nextListenerId_++;
    // The empty `ik` keeps this entry out of the IK pass, as the empty `event` of an IK listener
    // keeps that one out of FireEvent.
    listeners_.push_back({id, std::move(eventName), std::move(fn), nullptr});
    return MakeToken(id);
}

CallbackToken Animator::AddIKPassListener(std::function<void(int layer)> fn) {
    const uint64_t id = nextListenerId_++;
    listeners_.push_back({id, {}, nullptr, std::move(fn)});
    return MakeToken(id);
}

void Animator::RemoveListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::FireEvent(std::string_view eventName) {
    std::vector<uint64_t> ids;
    for (const Listener& l : listeners_)
        if (l.event && l.name == eventName) ids.push_back(l.id);
    for (uint64_t id : ids)
        for (const Listener& l : listeners_)
            if (l.id == id) {
                auto fn = l.event;
                fn();
                break;
            }
}

// Goals are indexed without a range check, so goals_ must have an entry for each AvatarIKGoal
// value. Advance does not reset them; a goal holds until it is set again.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) { goals_[size_t(goal)].position = position; }
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return goals_[size_t(goal)].position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { goals_[size_t(goal)].rotation = rotation; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return goals_[size_t(goal)].rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float w) { goals_[size_t(goal)].positionWeight = Mathf::Clamp01(w); }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return goals_[size_t(goal)].positionWeight; }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float w) { goals_[size_t(goal)].rotationWeight = Mathf::Clamp01(w); }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return goals_[size_t(goal)].rotationWeight; }

// Overwrites all five weights, so arguments left out return to their defaults:
// SetLookAtWeight(0.5f) also puts headWeight back to 1.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const size_t i = size_t(bone);
    // LastBone is the array's size, not a bone, so it gives null here and is ignored by
    // SetBoneTransform.
    return i < bones_.size() ? bones_[i].get() : nullptr;
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* transform) {
    const size_t i = size_t(bone);
    if (i < bones_.size()) bones_[i] = Ref<Transform>(transform);
}
