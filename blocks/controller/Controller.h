#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "blocks/controller/BearingInfo.h"
#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Bearing;
class MultiSignalReceiver;

// The controller device: moves a shared play position through up to ten steps (forwards while on,
// backwards while off unless looped) and holds each linked bearing at its interpolated target angle.
class Controller final : public Behaviour, public IExtraSettings {
public:
    static constexpr size_t kMaxBearings = 99;  // the rules refuse the 100th

    Ref<MultiSignalReceiver> SignalReceiver;
    std::vector<BearingInfo> BearingInfos;  // link order (after a restore: by the bearings' Index)
    bool IsInputConnected = false;          // a driver seat is linked
    float CurrentPosition = 1;              // never below 1

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }
    float Speed() const { return speed_; }
    // A non-finite speed (from a save, peer or mod) is ignored with a log line.
    void SetSpeed(float speed);
    bool IsLooped() const { return isLooped_; }
    void SetIsLooped(bool looped);
    int32_t StepCount() const { return stepCount_; }

    void Init();
    bool initialized() const { return initialized_; }
    void AddBearing(Bearing& bearing, std::string connectionGuid);
    void RemoveBearing(const Bearing& bearing);
    // StepCount := the largest j in 1..10 with some bearing's Tasks[j] != 0, else 0.
    void ApplySettings();

    // Angles from saves and peers: exactly 11 values, missing ones 0, extra ones dropped, each limited
    // to -360..360 like the editor. False (and nothing changed) for an index outside BearingInfos.
    [[nodiscard]] bool SetTasks(size_t bearingIndex, std::span<const int32_t> angles);
    [[nodiscard]] static std::array<int32_t, BearingInfo::kTaskCount> NormalizeTasks(std::span<const int32_t> angles);

    // Tasks[0] plus the step angles of `steps` steps (limited to StepCount unless looped), in closed
    // form: whole cycles times the cycle's sum plus the rest, in 64 bits, so a long looped play
    // neither loops per step nor overflows. 0 for an index outside BearingInfos.
    int64_t GetAngleAfterSteps(size_t bearingIndex, int64_t steps) const;
    // Reduced modulo 360 before it becomes a float: whole turns change nothing at the bearing, and a
    // looped play's growing angle would otherwise lose its fraction.
    float GetTargetAngle(size_t bearingIndex) const;

    // {"Loop":b,"Speed":f,"Tasks":{"<guid>":[...],...}} with the tasks sorted by GUID text.
    std::string GetExtraJson() const override;

    void Awake() override;
    void FixedUpdate() override;
    // One physics step of `dt` seconds (FixedUpdate with the fixed step length).
    void Step(float dt);

private:
    void ClearItemHash();

    bool initialized_ = false;
    float speed_ = 1;
    bool isLooped_ = false;
    bool isOn_ = false;
    int32_t stepCount_ = 0;
};
