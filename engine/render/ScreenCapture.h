#pragma once
#include <memory>
#include <string>
#include <string_view>

class IScreenCapture;
class Texture2D;

// The capture service in use: desktop/ installs its framebuffer reader, otherwise the headless one.
class ScreenCapture {
public:
    static IScreenCapture& current();
    // nullptr goes back to the headless capture. The caller keeps ownership.
    static void SetCurrent(IScreenCapture* capture);
    // The screen at Screen::width() x Screen::height() times superSize (clamped to 1..8).
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
    // The screen as a PNG file inside the data folder (`fileName` relative to it; folders in it must
    // exist). Call it after the frame is drawn (an end-of-frame wait). False with a reason on failure.
    static bool CaptureScreenshot(std::string_view fileName, int superSize = 1, std::string* error = nullptr);
};
