/*
 * Turns a capture request into a picture file that carries the payload. The event hands the bytes
 * and name to OnCaptureRequested, which picks a scale and starts CaptureRoutine; that one checks
 * the name, swaps the canvases, waits for the frame to end, then captures, embeds and writes.
 * Failures are reported through SaveManager, and the analytics and ad calls follow only a
 * successful write.
 */
#include "saves/BlueprintScreenshotRecorder.h"

#include "app/services/AdsManager.h"
#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "core/events/BlueprintScreenshotEventArgs.h"
#include "engine/input/Screen.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Waits.h"
#include "saves/BlueprintPicture.h"
#include "saves/SaveManager.h"

void BlueprintScreenshotRecorder::Awake() {
    captureSub_ = EventBus::AddListener(
        "CaptureScreenshotOfBlueprint",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<BlueprintScreenshotEventArgs>()) OnCaptureRequested(args->Data, args->Name);
        },
        this);
}

// The listener's lambda holds a pointer to this object, so the subscription is dropped along with
// it.
void BlueprintScreenshotRecorder::OnDestroy() { captureSub_.Reset(); }

void BlueprintScreenshotRecorder::OnCaptureRequested(std::vector<uint8_t> payload, std::string name) {
    const int scale = BlueprintPicture::ScaleFor(payload.size(), Screen::width(), Screen::height());
    if (scale == 0) {
        Debug::LogError(kTooMuchDataMessage);
        SaveManager::ReportError(kTooMuchDataMessage);  // the player would otherwise never learn it
        return;
    }
    // The routine goes on after this call returns, so it takes the payload and name by value and
    // they are moved into it.
    StartCoroutine(CaptureRoutine(std::move(payload), std::move(name), scale));
}

std::vector<uint8_t> BlueprintScreenshotRecorder::EncodePicture(const Texture2D& screenshot,
                                                                std::span<const uint8_t> payload) {
    Texture2D picture(screenshot);
    std::vector<Color32> pixels = picture.GetPixels32();
    // The scale was chosen from the screen size, while this checks the pixels really captured; an
    // empty result tells the caller they were too few.
    if (!BlueprintPicture::Embed(pixels, BlueprintPicture::MakeBlock(payload))) return {};
    picture.SetPixels32(pixels);
    return picture.EncodeToPNG();
}

void BlueprintScreenshotRecorder::ShowCanvases(bool capturing) {
    if (GameObject* c = Canvas.get()) c->SetActive(!capturing);
    if (GameObject* w = WaterMarkCanvas.get()) w->SetActive(capturing);
}

Routine BlueprintScreenshotRecorder::CaptureRoutine(std::vector<uint8_t> payload, std::string name, int scale) {
    // Checked before the canvases are touched, so a bad name leaves the interface as it was.
    const auto path = SaveManager::GetBlueprintPath(name);
    if (!path) {
        SaveManager::ReportError(SaveManager::BlueprintNameProblem(name));
        co_return;
    }
    // Must come before the wait, so that the frame being captured is drawn without the interface.
    ShowCanvases(true);
    co_await WaitForEndOfFrame{};
    const auto shot = ScreenCapture::CaptureScreenshotAsTexture(scale);
    std::vector<uint8_t> png = shot ? EncodePicture(*shot, payload) : std::vector<uint8_t>{};
    // Placed ahead of the error exits below, so that each of them leaves the interface visible
    // again.
    ShowCanvases(false);
    if (png.empty()) {
        Debug::LogError(kTooMuchDataMessage);
        SaveManager::ReportError(kTooMuchDataMessage);
        co_return;
    }
    std::string error;
    Files::CreateDirectories(SaveManager::BlueprintsFolder(), &error);
    // Replaced in one step: an interrupted write leaves the earlier picture of that name.
    if (!Files::WriteAtomic(*path, std::span<const uint8_t>(png), &error)) {
        Debug::LogError("blueprint picture not written: " + error);
        SaveManager::ReportError("The blueprint could not be written: " + error);
        co_return;
    }
    Debug::Log("Saved " + std::to_string(payload.size() + 4));
    AnalyticsService::LogEvent("saved blueprint");
    AdsManager::ShowInterstitial("savingblueprint");
}
