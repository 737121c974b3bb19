/*
 * Fills in the nickname and region when the panel opens, makes the session manager if there is
 * none, and hands it the nickname on Next. The region is not passed along: it sits in
 * OnlineSettings::FixedRegion, where an empty string stands for "auto", and Connect reads it
 * there. A region change therefore counts from the next connect.
 */
#include "online/session/OnlinePlayFront.h"

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "online/session/MultiplayerUtils.h"
#include "online/session/OnlinePlayManager.h"
#include "online/session/OnlinePlayNavigation.h"
#include "online/session/OnlineSettings.h"

void OnlinePlayFront::OnEnable() {
    NicknameField = PlayerPrefs::HasKey("nickname") ? PlayerPrefs::GetString("nickname")
                                                     : MultiplayerUtils::GeneratedNickname();
    if (!OnlinePlayManager::Instance()) GameObject::Create("OnlinePlayManager")->AddComponent<OnlinePlayManager>();
    const std::string region = OnlineSettings::FixedRegion.empty() ? "auto" : OnlineSettings::FixedRegion;
    Debug::Log("REGION: " + region);
    // A stored region that is not among the options falls back to index 0, and OnRegionChange then
    // overwrites the stored one.
    SelectedRegion = 0;
    for (size_t i = 0; i < RegionOptions.size(); ++i)
        if (RegionOptions[i] == region) {
            SelectedRegion = static_cast<int>(i);
            break;
        }
    OnRegionChange();
}

void OnlinePlayFront::OnRegionChange() {
    Debug::Log("on region change");
    if (SelectedRegion < 0 || SelectedRegion >= static_cast<int>(RegionOptions.size())) return;
    const std::string& text = RegionOptions[SelectedRegion];
    OnlineSettings::FixedRegion = text == "auto" ? std::string() : text;
}

void OnlinePlayFront::OnNextClicked() {
    // Counted in characters, not bytes.
    size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped: "éb" is 3 bytes but 2 characters, so it is
    // replaced by a generated name, and the player has to click again to connect.
    for (unsigned char c : NicknameField) characters += (c & 0xC0) != 0x80;
    if (characters <= 2) {
        NicknameField = MultiplayerUtils::GeneratedNickname();
        return;
    }
    PlayerPrefs::SetString("nickname", NicknameField);
    if (OnlinePlayManager* manager = OnlinePlayManager::Instance()) manager->Connect(NicknameField);
}

void OnlinePlayFront::OnBackClicked() {
    OnlinePlayNavigation::ActivatePanel("front");
    OnlinePlayNavigation::Disconnect();
}
