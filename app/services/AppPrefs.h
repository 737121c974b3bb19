#pragma once

#include <array>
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
};
