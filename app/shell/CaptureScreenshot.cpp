/*
 * Takes one screenshot per start in a coroutine and logs an error if the file can't be written.
 */
#include "app/shell/CaptureScreenshot.h"

#include <string>

#include "engine/math/Random.h"
#include "engine/platform/Debug.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Waits.h"

void CaptureScreenshot::Start() { StartCoroutine(Capture()); }

Routine CaptureScreenshot::Capture() {
    const std::string name = "screen" + std::to_string(Random::RangeInt(0, 1000000)) + ".png";
    // Waiting for the end of the frame lets drawing finish before the picture is taken.
    co_await WaitForEndOfFrame{};
    std::string error;
    if (!ScreenCapture::CaptureScreenshot(name, 1, &error)) Debug::LogError("screenshot not written: " + error);
}
