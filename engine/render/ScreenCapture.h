#pragma once
#include <memory>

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
};
