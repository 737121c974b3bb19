/*
 * Steps the quality level and graphics tier round their ranges, applies each step to the engine at
 * once and rewrites the captions. OnEnable reads both values back from the engine, so the next
 * step starts from what is in force.
 */
#include "app/ingame/VideoSettingsPanel.h"

#include <string>

#include "app/ingame/ColorCorrectionManager.h"
#include "app/services/Localization.h"
#include "engine/platform/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace {
// A key without a translation is shown as it stands.
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }
}  // namespace

void VideoSettingsPanel::OnEnable() {
    QualityLevel = QualitySettings::qualityLevel();
    Tier = QualitySettings::graphicsTier();
    RefreshTexts();
}

void VideoSettingsPanel::OnQualityNext() {
    // Wraps to the start: from level 2, (2 + 1) % 3 gives 0.
    QualityLevel = (QualityLevel + 1) % QualityCount;
    QualitySettings::SetQualityLevel(QualityLevel);
    RefreshTexts();
}

void VideoSettingsPanel::OnTierNext() {
    Tier = (Tier + 1) % TierCount;
    QualitySettings::SetGraphicsTier(Tier);
    RefreshTexts();
    if (GameObject* tip = RestartGameTip.get()) tip->SetActive(true);
}

void VideoSettingsPanel::OnColorCorrectionToggle() {
    if (ColorCorrectionManager* manager = ColorCorrectionManager::Instance()) manager->Toggle();
    RefreshTexts();
}

void VideoSettingsPanel::RefreshTexts() {
    // A level outside the three names would index past the array, so the caption falls back to the
    // first name while QualityLevel keeps its value.
    const int level = QualityLevel >= 0 && QualityLevel < QualityCount ? QualityLevel : 0;
    if (Text* t = QualityText.get()) t->SetText(Translate("Video.Quality") + ": " + Translate(QualityNames[size_t(level)]));
    if (Text* t = ColorCorrectionText.get())
        t->SetText(Translate("Video.ColorCorrection") + ": " +
                   Translate(ColorCorrectionManager::GetEnabled() ? "Video.On" : "Video.Off"));
    if (Text* t = TierText.get()) t->SetText("Tier " + std::to_string(Tier + 1));
}
