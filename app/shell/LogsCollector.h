#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "core/Subscription.h"
#include "engine/platform/CallbackToken.h"
#include "engine/platform/LogType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Keeps the log while the player has logging switched on, and writes it to "<data>/Log.txt" on
// "SaveLog" so the player can hand it over. One collector per run (a second removes itself); the text
// keeps its newest kMaxCollectedBytes (a quarter more
// before it is cut back).
class LogsCollector final : public Behaviour {
public:
    static constexpr std::size_t kMaxCollectedBytes = 1 << 20;

    static inline Ref<LogsCollector> Instance;

    static std::string CollectedText();
    // Forgets what was collected (tests).
    static void ClearCollected();

    void Start() override;
    void OnDestroy() override;

    void OnLogMessage(const std::string& message, const std::string& stackTrace, LogType type);
    void StartCollecting();
    void StopCollecting();
    void SaveToFile();

private:
    bool started_ = false;
    CallbackToken logToken_;
    Subscription enabledSub_, disabledSub_, saveSub_;
};
