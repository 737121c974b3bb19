#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/CallbackToken.h"
#include "engine/render/AnimatorState.h"
#include "engine/render/AvatarIKGoal.h"
#include "engine/render/HumanBodyBones.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Transform;

// Animation state without animation: a parameter store (bool, float, int, trigger by name), the
// current state (Play, or a transition on a trigger), optional timelines that fire animation
// events by name, inverse-kinematics goals and look-at settings, and a humanoid bone map.
//
// Each Update (scaled time * speed), in order: the first transition whose trigger is set and whose
// `from` matches fires (consuming its trigger); the current state's timeline advances, firing the
// events it passes; then the IK pass listeners run (where game code sets IK goals). Parameters are
// made on first write; reading an unknown one gives false / 0. A trigger stays set until a
// transition consumes it or ResetTrigger.
class Animator final : public Behaviour {
public:
    Animator() = default;
    // A copy keeps the parameters, states and current state, not the listeners.
    Animator(const Animator& other);
    ~Animator() override;

    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    // Also reads a trigger's state.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards value, smoothing over dampTime seconds, by one step of deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return params_.contains(name); }

    // Controller set-up (templates build it once).
    void AddState(AnimatorState state);
    void AddTransition(AnimatorTransition transition);

    // Enters the state now, at normalizedTime of its timeline (layer is accepted for callers that
    // name it; there is one layer). Events at or after normalizedTime fire as the timeline passes
    // them. Any name is accepted; an undefined state simply has no timeline.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    const std::string& currentStateName() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    // Position on the current state's timeline (0..1, growing past 1 on loops); 0 without one.
    float currentStateNormalizedTime() const { return normalizedTime_; }

    // Animation events by name. The listener ends with its token (hold it in the listening
    // component). FireEvent calls the listeners of that name now, in the order they were added.
    [[nodiscard]] CallbackToken AddEventListener(std::string eventName, std::function<void()> fn);
    void FireEvent(std::string_view eventName);
    // The IK pass, called once per Update with the layer index (0).
    [[nodiscard]] CallbackToken AddIKPassListener(std::function<void(int layer)> fn);

    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    // Weights are clamped to 0..1.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    struct LookAt {
        Vector3 position;
        float weight = 0.0f, bodyWeight = 0.0f, headWeight = 1.0f, eyesWeight = 0.0f, clampWeight = 0.5f;
    };
    void SetLookAtPosition(const Vector3& position) { lookAt_.position = position; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    const LookAt& lookAt() const { return lookAt_; }

    // The humanoid rig: null for an unmapped or destroyed bone.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void SetBoneTransform(HumanBodyBones bone, Transform* transform);

    void Update() override;
    // Runs one Update of deltaTime seconds (tests, or callers that drive the animator themselves).
    void Advance(float deltaTime);

private:
    enum class ParamType : uint8_t { Bool, Float, Int, Trigger };
    struct Param {
        ParamType type = ParamType::Float;
        float value = 0.0f;  // bools and triggers as 0/1
        float velocity = 0.0f;  // SetFloat damping state
    };
    struct Listener {
        uint64_t id;
        std::string name;  // empty for IK listeners
        std::function<void()> event;
        std::function<void(int)> ik;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f, rotationWeight = 0.0f;
    };

    Param& Write(std::string_view name, ParamType type);
    const Param* Read(std::string_view name) const;
    const AnimatorState* FindState(std::string_view name) const;
    void RemoveListener(uint64_t id);
    CallbackToken MakeToken(uint64_t id);

    std::map<std::string, Param, std::less<>> params_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    bool timelineFresh_ = false;  // events exactly at the start time still to fire
    std::vector<Listener> listeners_;
    uint64_t nextListenerId_ = 1;
    std::array<Goal, 4> goals_{};
    LookAt lookAt_;
    std::array<Ref<Transform>, size_t(HumanBodyBones::LastBone)> bones_{};
};
