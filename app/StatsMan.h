#pragma once

#include <deque>
#include <functional>
#include <string>

#include "core/Subscription.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

// The testers' statistics overlay: frame time and rate, the Root counts and the last lines mod
// scripts printed, refreshed every UpdateInterval seconds of real time.
class StatsMan final : public Behaviour {
public:
    static constexpr size_t kLuaLines = 5;
    Color tx_Color = Color::white;
    float UpdateInterval = 1.0f;
    std::deque<std::string> LuaLines;  // oldest first
    // Real seconds since start-up (tests put a fake clock here).
    static inline std::function<double()> Clock;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnLuaConsoleMessage(const std::string& message);

    // The overlay's label; null until the first refresh.
    Text* Overlay() const;
    int RefreshCount() const { return count_; }

private:
    double Now() const;

    double lastRefresh_ = 0;
    int frames_ = 0;
    double fpsSum_ = 0;
    int count_ = 0;
    Ref<GameObject> overlay_;
    Subscription luaSub_;
};
