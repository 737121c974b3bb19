/*
 * Plays a sequence of step angles on the linked bearings. Each physics step moves one shared
 * CurrentPosition, and GetTargetAngle turns it into an angle for each bearing from that bearing's
 * own Tasks. The number of steps in play is cached in stepCount_, which only ApplySettings
 * recomputes, so it must run after tasks or bearings change. Setters that alter the saved settings
 * also drop the enclosing item's cached hash.
 */
#include "blocks/controller/Controller.h"

#include "core/records/extras/ControllerExtra.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/bearings/Bearing.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/math/FloatText.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void Controller::Awake() {
    if (!initialized_) Init();
}

void Controller::Init() {
    // Set here as well as tested in Awake, so an Init called before Awake is not repeated by it.
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void Controller::SetSpeed(float speed) {
    // An infinite speed could make CurrentPosition infinite in looped play, and GetTargetAngle
    // casts its floor to an integer.
    if (!std::isfinite(speed)) {
        Debug::LogWarning("Controller: ignored a non-finite speed");
        return;
    }
    speed_ = speed;
    ClearItemHash();
}

void Controller::SetIsLooped(bool looped) {
    isLooped_ = looped;
    ClearItemHash();
}

void Controller::AddBearing(Bearing& bearing, std::string connectionGuid) {
    BearingInfo info;
    info.ConnectionGuid = std::move(connectionGuid);
    info.Bearing = &bearing;
    BearingInfos.push_back(std::move(info));
    ClearItemHash();
}

void Controller::RemoveBearing(const Bearing& bearing) {
    const auto it = std::find_if(BearingInfos.begin(), BearingInfos.end(),
                                 [&](const BearingInfo& b) { return b.Bearing.get() == &bearing; });
    if (it == BearingInfos.end()) {
        Debug::Log("index negative !!!");
        return;
    }
    BearingInfos.erase(it);
    ClearItemHash();
}

void Controller::ApplySettings() {
    stepCount_ = 0;
    // Searching down from step 10 finds each bearing's last used step. Tasks of 10, 30, 0, 45 and
    // then zeros give 3: the zero at step 2 still takes its turn, and the start angle 10 is not a
    // step.
    for (const BearingInfo& b : BearingInfos)
        for (int32_t j = 10; j >= 1; --j)
            if (b.Tasks[static_cast<size_t>(j)] != 0) {
                stepCount_ = std::max(stepCount_, j);
                break;
            }
    ClearItemHash();
}

std::array<int32_t, BearingInfo::kTaskCount> Controller::NormalizeTasks(std::span<const int32_t> angles) {
    std::array<int32_t, BearingInfo::kTaskCount> out{};
    const size_t n = std::min(angles.size(), out.size());
    // Angles 400 and -500 become 360 and -360, and the nine places left stay 0.
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(angles[i], -360, 360);
    return out;
}

bool Controller::SetTasks(size_t bearingIndex, std::span<const int32_t> angles) {
    if (bearingIndex >= BearingInfos.size()) return false;
    BearingInfos[bearingIndex].Tasks = NormalizeTasks(angles);
    ClearItemHash();
    return true;
}

int64_t Controller::GetAngleAfterSteps(size_t bearingIndex, int64_t steps) const {
    if (bearingIndex >= BearingInfos.size()) return 0;
    const auto& tasks = BearingInfos[bearingIndex].Tasks;
    const int64_t start = tasks[0];
    if (stepCount_ <= 0 || steps <= 0) return start;  // no steps: the start angle (and no division by zero)
    if (!isLooped_) steps = std::min<int64_t>(steps, stepCount_);
    const int64_t count = stepCount_;
    int64_t cycle = 0;
    // With step angles 30, 0, 45 and start 10, a cycle adds 75. Seven looped steps are two cycles
    // and one step more: 10 + 150 + 30 = 190. Unlooped, the seven are cut to three, giving 85.
    for (int64_t k = 1; k <= count; ++k) cycle += tasks[static_cast<size_t>(k)];
    int64_t rest = 0;
    for (int64_t k = 1; k <= steps % count; ++k) rest += tasks[static_cast<size_t>(k)];
    return start + (steps / count) * cycle + rest;
}

// Position 1 means no step done, hence whole - 1. With start 10 and a first step of 30, position
// 1.5 lies between c = 10 and d = 40 and gives 0.5 * 30 + 10 = 25.
float Controller::GetTargetAngle(size_t bearingIndex) const {
    const float p = CurrentPosition;
    const float a = std::floor(p);
    const auto whole = static_cast<int64_t>(a);
    const int64_t c = GetAngleAfterSteps(bearingIndex, whole - 1);
    const int64_t d = GetAngleAfterSteps(bearingIndex, whole);
    // d - c is one step's angle (at most 360 either way), so only c needs reducing.
    return (p - a) * static_cast<float>(d - c) + static_cast<float>(c % 360);
}

void Controller::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void Controller::Step(float dt) {
    // Without steps the bearings are held at their start angles and CurrentPosition does not move.
    if (stepCount_ == 0) {
        for (const BearingInfo& b : BearingInfos)
            if (const Bearing* bearing = b.Bearing.get())
                if (Block* block = bearing->ParentBlock.get())
                    block->SetBearingRotation(bearing->Side, static_cast<float>(b.Tasks[0]));
        return;
    }
    // Off means pause when looped, but play back towards the start when not.
    const float direction = isOn_ ? 1.0f : (isLooped_ ? 0.0f : -1.0f);
    CurrentPosition = std::max(1.0f, CurrentPosition + dt * speed_ * direction);
    // Three steps span positions 1 to 4. At 4 both angles in GetTargetAngle are those after three
    // steps, so the bearing rests at its final angle.
    if (!isLooped_) CurrentPosition = std::min(CurrentPosition, static_cast<float>(stepCount_ + 1));
    for (size_t i = 0; i < BearingInfos.size(); ++i)
        if (const Bearing* bearing = BearingInfos[i].Bearing.get())
            if (Block* block = bearing->ParentBlock.get()) block->SetBearingRotation(bearing->Side, GetTargetAngle(i));
}

std::string Controller::GetExtraJson() const {
    // Keyed by connection GUID; the record's map keeps them sorted, so every peer writes one text.
    ControllerExtra extra{.Loop = isLooped_, .Speed = speed_, .Tasks = {}};
    for (const BearingInfo& b : BearingInfos) extra.Tasks.emplace(b.ConnectionGuid, std::vector<int32_t>(b.Tasks.begin(), b.Tasks.end()));
    return extra.ToJson();
}

// SetIsOn and Step do not call this, as the play state is not part of GetExtraJson. A controller
// outside a MultiBlock has nothing to clear.
void Controller::ClearItemHash() {
    if (::MultiBlock* item = GetComponentInParent<::MultiBlock>()) item->ClearCachedHash();
}
