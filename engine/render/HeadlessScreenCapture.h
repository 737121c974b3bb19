#pragma once
#include "engine/render/IScreenCapture.h"

// Without a window the "frame" is the sky: every pixel is the clear colour (background colour,
// opaque) of the camera asked for, or of Camera::main() for the screen; black without a camera or
// when the camera keeps its colour buffer (Depth, Nothing).
class HeadlessScreenCapture final : public IScreenCapture {
public:
    std::shared_ptr<Texture2D> CaptureScreen(int width, int height) override;
    std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height) override;
};
