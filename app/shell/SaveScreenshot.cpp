/*
 * Watches one key and writes a numbered screenshot for each press, logging success or failure.
 */
#include "app/shell/SaveScreenshot.h"

#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Waits.h"

void SaveScreenshot::Update() {
    if (!Input::GetKeyDown(Key)) return;
    StartCoroutine(Capture(screenFilePrefix + std::to_string(Counter) + ".png"));
    // Advances even if the write fails: the first press uses "screenshot_0.png", the second
    // "screenshot_1.png".
    ++Counter;
}

// The name is taken by value because the coroutine goes on after the caller's temporary string is
// gone.
Routine SaveScreenshot::Capture(std::string fileName) {
    co_await WaitForEndOfFrame{};
    std::string error;
    if (ScreenCapture::CaptureScreenshot(fileName, 1, &error)) Debug::Log("screenshot saved: " + fileName);
    else Debug::LogError("screenshot not written: " + error);
}
