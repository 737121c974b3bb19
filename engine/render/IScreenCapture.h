#pragma once
#include <memory>

class Camera;
class Texture2D;

// Reads pictures of the game view. desktop/ reads back the framebuffer; HeadlessScreenCapture
// returns the clear colour. Sizes are in pixels and at least 1.
class IScreenCapture {
public:
    virtual ~IScreenCapture() = default;
    // The frame last drawn to the screen, scaled to width x height.
    virtual std::shared_ptr<Texture2D> CaptureScreen(int width, int height) = 0;
    // What `camera` sees now, drawn at width x height.
    virtual std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height) = 0;
};
