#include "app/shell/CaptureAndShareImage.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/services/GameConstants.h"
#include "app/services/Localization.h"
#include "app/shell/IShareSheet.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Time.h"
#include "engine/scene/Waits.h"

std::string CaptureAndShareImage::FolderPath() { return Application::persistentDataPath() + "/screenshots/"; }

std::string CaptureAndShareImage::FileNameNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int millis = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d.png", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, hour12, local.tm_min, local.tm_sec, millis);
    return text;
}

void CaptureAndShareImage::Awake() {
    // Shared pictures don't pile up: each start clears the folder's pictures, and only those.
    const std::string folder = FolderPath();
    std::string error;
    if (!Files::CreateDirectories(folder, &error)) {
        Debug::LogError("screenshots folder: " + error);
        return;
    }
    if (auto entries = Files::List(folder)) {
        for (const FileEntry& entry : *entries) {
            const std::string& name = entry.name;
            if (entry.isDirectory || name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
            Files::Delete(folder + name);
        }
    }
}

void CaptureAndShareImage::Shoot() {
    if (Busy) return;
    Busy = true;
    FileName = FileNameNow();
    StartCoroutine(ShareRoutine());
}

Routine CaptureAndShareImage::ShareRoutine() {
    co_await WaitForEndOfFrame{};
    std::string error;
    if (!ScreenCapture::CaptureScreenshot("screenshots/" + FileName, 1, &error))
        Debug::LogError("screenshot not written: " + error);
    const std::string path = FolderPath() + FileName;
    const float giveUp = Time::unscaledTime() + kCaptureTimeout;
    while (!Files::Exists(path)) {
        if (Time::unscaledTime() >= giveUp) {
            Busy = false;
            StringEventArgs args;
            if (auto text = Localization::Translate("Share.CaptureFailed")) args.Text = *text;
            EventBus::DispatchEvent("NewErrorMessage", args);
            co_return;
        }
        co_await WaitForEndOfFrame{};
    }
    IShareSheet& sheet = ShareSheet ? *ShareSheet : DesktopShareSheet::Instance();
    sheet.Share(path, GameConstants::ShareText(), "Share Screenshot", "Brickmor Sandbox");
    Busy = false;
}
