#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class InputField;
class Text;

// The testers' panel behind a password: a test advert, a test screen, and the switch that shows the
// online debug commands. Each device shows its own id so support can hand out a code for it alone.
// The password is a setting, never built in: without one the panel only opens by a device code made
// elsewhere, and with no password at all it stays locked.
class AdminSettingsPanel final : public Behaviour {
public:
    static inline std::string AdminPassword;
    static inline bool Unlocked = false;

    Ref<GameObject> PasswordAskPanel;
    Ref<GameObject> ContentPanel;
    Ref<InputField> PasswordField;
    Ref<Text> IdText;
    Ref<GameObject> ActivateDebugModeButton;
    Ref<GameObject> DebugCommandsPanelButtln;

    void OnEnable() override;

    void DisplayId();
    void Refresh();
    void LogIn();
    void ShowAd();
    void ShowTestScreen();
    void ActivateDebugMenu();

    static std::string GetAdminId();
    // The first 8 lowercase hex digits of MD5(id + password); false with no password set.
    static bool CheckDeviceCode(std::string_view adminId, std::string_view code);
    static std::string DeviceCode(std::string_view adminId);
    static std::string RandomString(int length);
};
