#pragma once
#include <memory>

#include "desktop/gl/GlApi.h"
#include "engine/render/IScreenCapture.h"

class GlRenderer;

// Pictures of the game view on OpenGL. After each frame is drawn the program calls KeepFrame,
// which copies the window's picture into a texture of our own, so CaptureScreen gives "the frame
// last drawn" whenever game code asks (even after the buffers were swapped).
class GlScreenCapture final : public IScreenCapture {
public:
    explicit GlScreenCapture(GlRenderer& renderer) : renderer_(renderer) {}
    GlScreenCapture(const GlScreenCapture&) = delete;
    GlScreenCapture& operator=(const GlScreenCapture&) = delete;
    ~GlScreenCapture() override;

    void KeepFrame(int width, int height);

    std::shared_ptr<Texture2D> CaptureScreen(int width, int height) override;
    std::shared_ptr<Texture2D> CaptureCamera(Camera& camera, int width, int height) override;

    // The bound read framebuffer's pixels as a texture (GL rows are bottom-up, like Texture2D's).
    static std::shared_ptr<Texture2D> ReadFramebuffer(GLuint framebuffer, int width, int height);

private:
    struct Offscreen {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    static void Ensure(Offscreen& o, int width, int height);
    static void Free(Offscreen& o);

    GlRenderer& renderer_;
    Offscreen frame_;
};
