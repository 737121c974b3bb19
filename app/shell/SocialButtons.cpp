#include "app/shell/SocialButtons.h"

#include "app/services/AnalyticsService.h"
#include "app/services/GameConstants.h"
#include "app/shell/CaptureAndShareImage.h"
#include "engine/platform/Application.h"

void SocialButtons::OnShareClicked() {
    AnalyticsService::LogEvent("share clicked from game");
    if (::CaptureAndShareImage* share = CaptureAndShareImage.get()) share->Shoot();
}

void SocialButtons::OnRateClicked() {
    AnalyticsService::LogEvent("rate clicked from game");
    // The store's own scheme opens nothing here (OpenURL takes web, mail and file addresses only):
    // the store page in the browser instead.
    if (!Application::OpenURL("market://details?id=" + GameConstants::ApplicationId()))
        Application::OpenURL(GameConstants::StorePageUrl());
}
