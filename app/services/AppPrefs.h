#pragma once

#include <array>
#include <functional>
#include <string>

// Process-wide holder of a few stored preferences.
class AppPrefs {
public:
    static AppPrefs& GetInstance();

    static constexpr std::array<const char*, 2> PaintableShaders{"Custom/SecondaryTexture",
                                                                 "Custom/MobileSecondaryTexture"};
    // The shader name of painted items: the first of PaintableShaders.
    std::string GetPaintableShader() const { return PaintableShaders[0]; }

    bool IsMeshCombineEnabled() const;
    void SetMeshCombineEnabled(bool enabled);

    // "audio": sound and music on (default on).
    static bool IsAudioEnabled();
    static void SetAudioEnabled(bool enabled);
    // "LoggingEnabled": the log collector keeps messages (default off). The setter raises "LogEnabled" /
    // "LogDisabled" through LoggingSwitched, which the composition fills with the bus.
    static bool IsLoggingEnabled();
    static void SetLoggingEnabled(bool enabled);
    static inline std::function<void(bool enabled)> LoggingSwitched;
};
