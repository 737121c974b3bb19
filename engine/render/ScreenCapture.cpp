/*
 * Serves screen pictures through a replaceable capture object and writes them out as PNG files; it
 * also holds the current render backend. Both are plain pointers owned by whoever sets them. A
 * screenshot request goes through current(), which falls back to a headless capture that draws no
 * scene and returns a picture filled with the camera's clear colour.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessScreenCapture.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

namespace {
IScreenCapture* gCapture = nullptr;
RenderBackend* gBackend = nullptr;

std::shared_ptr<Texture2D> ClearPicture(const Camera* camera, int width, int height) {
    auto tex = std::make_shared<Texture2D>(std::max(width, 1), std::max(height, 1), false);
    // Black stays when there is no camera or its clear flags name no colour to clear with.
    Color c = Color::black;
    if (camera && (camera->clearFlags == CameraClearFlags::Skybox || camera->clearFlags == CameraClearFlags::SolidColor))
        c = camera->backgroundColor;
    // Forces an opaque picture even if the background colour has a lower alpha.
    c.a = 1.0f;
    tex->Fill(Color32(c));
    tex->Apply();
    return tex;
}
}  // namespace

RenderBackend* RenderBackend::current() { return gBackend; }
void RenderBackend::SetCurrent(RenderBackend* backend) { gBackend = backend; }

std::shared_ptr<Texture2D> HeadlessScreenCapture::CaptureScreen(int width, int height) {
    return ClearPicture(Camera::main(), width, height);
}

std::shared_ptr<Texture2D> HeadlessScreenCapture::CaptureCamera(Camera& camera, int width, int height) {
    return ClearPicture(&camera, width, height);
}

IScreenCapture& ScreenCapture::current() {
    static HeadlessScreenCapture headless;
    return gCapture ? *gCapture : headless;
}

void ScreenCapture::SetCurrent(IScreenCapture* capture) { gCapture = capture; }

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    // On a 1920 x 1080 screen, 2 gives 3840 x 2160; 0 is raised to 1 and 20 lowered to 8.
    const int s = std::clamp(superSize, 1, 8);
    return current().CaptureScreen(Screen::width() * s, Screen::height() * s);
}

bool ScreenCapture::CaptureScreenshot(std::string_view fileName, int superSize, std::string* error) {
    // The name is resolved before the capture, so a rejected one costs no picture.
    const auto path = Files::SafeJoin(Application::persistentDataPath(), fileName);
    if (!path) {
        if (error) *error = "not a file name inside the data folder: " + std::string(fileName);
        return false;
    }
    const auto shot = CaptureScreenshotAsTexture(superSize);
    if (!shot) {
        if (error) *error = "no picture of the screen";
        return false;
    }
    const std::vector<uint8_t> png = shot->EncodeToPNG();
    return Files::WriteAtomic(*path, std::span<const uint8_t>(png), error);
}
