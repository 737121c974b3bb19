#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/detail/DriveMotor.h"

namespace {

using detail::DriveAxisState;
using detail::SolveDriveMotor;

constexpr float kStep = 0.02f;
constexpr float kPi = std::numbers::pi_v<float>;

struct Preset {
    float spring, damper, maximumForce;
};
constexpr Preset kFree{0, 0, 50000};
constexpr Preset kEngine{0, 50000, 50000};
constexpr Preset kSeat{200000, 50000, 50000};
constexpr Preset kController{2000000, 5000, 5000};

// One axis of inertia I driven through a motor row as the solver treats it: the row reaches its
// target velocity unless that takes more than maxMotorForce · step of impulse.
struct Rotor {
    float inertia;
    float angle = 0, velocity = 0;
    void Step(const Preset& p, float targetAngle, float targetVelocity) {
        DriveAxisState s{inertia, angle, velocity, targetAngle, targetVelocity, p.spring, p.damper, p.maximumForce, kStep};
        const auto m = SolveDriveMotor(s);
        if (m.enabled) {
            const float impulse = std::clamp(inertia * (m.targetVelocity - velocity), -m.maxMotorForce * kStep,
                                             m.maxMotorForce * kStep);
            velocity += impulse / inertia;
        }
        angle += velocity * kStep;
    }
};

TEST(DriveMotor, BackwardEulerFormula) {
    // v = (I·ω + h·(k·(θt − θ) + c·ωt)) / (I + h·c + h²·k)
    DriveAxisState s{2.0f, 0.1f, 0.5f, 0.3f, 1.0f, 100.0f, 10.0f, 99.0f, 0.1f};
    const auto m = SolveDriveMotor(s);
    ASSERT_TRUE(m.enabled);
    EXPECT_NEAR(m.targetVelocity, (2 * 0.5f + 0.1f * (100 * 0.2f + 10 * 1.0f)) / (2 + 1 + 1), 1e-6f);
    EXPECT_EQ(m.maxMotorForce, 99.0f);
}

TEST(DriveMotor, TakesTheShortWayRound) {
    // From 170° to −170° is 20° forwards, not 340° back.
    DriveAxisState s{1, 170 * kPi / 180, 0, -170 * kPi / 180, 0, 1000, 10, 1e9f, kStep};
    EXPECT_GT(SolveDriveMotor(s).targetVelocity, 0.0f);
}

TEST(DriveMotor, HoldsEveryPresetSteadily) {
    // A 10 kg wheel (I = 1.25 kg·m²) at a 0.02 s step.
    struct Case {
        Preset preset;
        float targetAngle, targetVelocity;
        float time;        // s
        float wantAngle;   // at `time`, when position-driven
        float wantVelocity;
        const char* why;
    };
    const Case cases[] = {
        {kEngine, 0, 2, 0.04f, NAN, 2.0f, "engine: 2 rad/s within two steps"},
        {kController, kPi / 4, 0, 0.08f, kPi / 4, 0.0f, "controller: on 45° in four steps"},
        {kSeat, kPi / 4, 0, 1.5f, kPi / 4, 0.0f, "seat: overdamped, settles by 1.5 s"},
        {kFree, 0, 0, 1.0f, NAN, 3.0f, "free: no torque, the wheel keeps its spin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rotor r{1.25f};
        if (c.preset.maximumForce == kFree.maximumForce && c.preset.damper == 0) r.velocity = 3.0f;
        float peak = 0;
        const int steps = static_cast<int>(std::lround(c.time / kStep));
        for (int i = 0; i < steps; ++i) {
            r.Step(c.preset, c.targetAngle, c.targetVelocity);
            peak = std::max(peak, r.angle);
        }
        if (!std::isnan(c.wantAngle)) {
            EXPECT_NEAR(r.angle, c.wantAngle, 0.5f * kPi / 180);
            EXPECT_LE(peak, c.wantAngle + 1e-4f) << "no overshoot";
        }
        if (std::isnan(c.wantAngle)) {
            EXPECT_NEAR(r.velocity, c.wantVelocity, 0.01f);
        }
        for (int i = 0; i < 3000; ++i) r.Step(c.preset, c.targetAngle, c.targetVelocity);  // 60 s
        ASSERT_TRUE(std::isfinite(r.angle) && std::isfinite(r.velocity));
        if (!std::isnan(c.wantAngle)) {
            EXPECT_NEAR(r.angle, c.wantAngle, 1e-4f);
        }
        EXPECT_NEAR(r.velocity, c.wantVelocity, 1e-3f);
    }
}

TEST(DriveMotor, TheExplicitFormDivergesWhereTheImplicitOneHolds) {
    // "target velocity + (spring / damper) · error" with the controller preset: spring/damper · step
    // = 8 > 1, so every step overshoots eightfold. This is why the drive is solved implicitly.
    Rotor r{1.25f};
    float angle = 0, velocity = 0;
    const float gain = kController.spring / kController.damper;
    for (int i = 0; i < 10; ++i) {
        velocity = gain * (kPi / 4 - angle);
        angle += velocity * kStep;
        r.Step(kController, kPi / 4, 0);
    }
    EXPECT_GT(std::abs(angle - kPi / 4), 1000.0f);
    EXPECT_NEAR(r.angle, kPi / 4, 1e-3f);
}

TEST(DriveMotor, MaximumForceCapsTheMotorAndAZeroDriveIsOff) {
    Rotor r{1.25f};
    r.Step({0, 50000, 10}, 0, 100);  // 10 N·m for one step: Δω = 10 · 0.02 / 1.25
    EXPECT_NEAR(r.velocity, 0.16f, 1e-5f);
    EXPECT_FALSE(SolveDriveMotor({1.25f, 0, 2, 1, 0, 0, 0, 50000, kStep}).enabled);
    EXPECT_FALSE(SolveDriveMotor({1.25f, 0, 2, 1, 0, 100, 0, 0, kStep}).enabled) << "no force, no motor";
}

}  // namespace
