#include "app/shell/AdminSettingsPanel.h"

#include "app/services/AdsManager.h"
#include "engine/math/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/session/PasswordHasher.h"

namespace {
constexpr std::string_view kHexDigits = "0123456789abcdef";
}

std::string AdminSettingsPanel::GetAdminId() { return PlayerPrefs::GetString("adminid", ""); }

std::string AdminSettingsPanel::RandomString(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += kHexDigits[size_t(Random::RangeInt(0, int(kHexDigits.size())))];
    return text;
}

std::string AdminSettingsPanel::DeviceCode(std::string_view adminId) {
    return PasswordHasher::Hash(std::string(adminId) + AdminPassword).substr(0, 8);
}

bool AdminSettingsPanel::CheckDeviceCode(std::string_view adminId, std::string_view code) {
    if (AdminPassword.empty() || adminId.empty()) return false;
    return code == DeviceCode(adminId);
}

void AdminSettingsPanel::OnEnable() {
    DisplayId();
    Refresh();
}

void AdminSettingsPanel::DisplayId() {
    if (GetAdminId().empty()) PlayerPrefs::SetString("adminid", RandomString(8));
    if (Text* id = IdText.get()) id->SetText("your id:  " + GetAdminId());
}

void AdminSettingsPanel::Refresh() {
    if (GameObject* ask = PasswordAskPanel.get()) ask->SetActive(!Unlocked);
    if (GameObject* content = ContentPanel.get()) content->SetActive(Unlocked);
}

void AdminSettingsPanel::LogIn() {
    InputField* field = PasswordField.get();
    const std::string typed = field ? field->text() : std::string();
    const bool password = !AdminPassword.empty() && typed == AdminPassword;
    if (password || CheckDeviceCode(GetAdminId(), typed)) {
        Unlocked = true;
        Refresh();
        return;
    }
    if (field) field->SetText("Wrong password!");
}

void AdminSettingsPanel::ShowAd() { AdsManager::ShowDefaultInterstitial(); }

// The advert service's test screen: nothing fills that hook here.
void AdminSettingsPanel::ShowTestScreen() {}

void AdminSettingsPanel::ActivateDebugMenu() {
    if (GameObject* b = ActivateDebugModeButton.get()) b->SetActive(false);
    if (GameObject* b = DebugCommandsPanelButtln.get()) b->SetActive(true);
}
