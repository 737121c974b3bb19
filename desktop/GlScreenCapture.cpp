/*
 * Keeps a copy of the last drawn window picture in an offscreen framebuffer and turns framebuffers
 * into textures with readable pixels. KeepFrame fills frame_ from the window; CaptureScreen reads
 * that copy back later, going through a temporary target when another size is asked for.
 * CaptureCamera has the renderer draw into a temporary target instead, and both read their pixels
 * through ReadFramebuffer. The destructor makes GL calls too once a frame was kept, so the GL
 * context must still be current when this object dies.
 */
#include "desktop/GlScreenCapture.h"

#include <algorithm>
#include <vector>

#include "desktop/GlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

GlScreenCapture::~GlScreenCapture() { Free(frame_); }

void GlScreenCapture::Ensure(Offscreen& o, int width, int height) {
    if (o.fbo != 0 && o.width == width && o.height == height) return;
    if (o.fbo == 0) {
        glGenFramebuffers(1, &o.fbo);
        glGenTextures(1, &o.color);
        glGenRenderbuffers(1, &o.depth);
    }
    o.width = width;
    o.height = height;
    // A resize keeps the GL names and only gives them new storage, so the old contents are lost.
    glBindTexture(GL_TEXTURE_2D, o.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, o.depth);
    // The packed depth and stencil format lets one renderbuffer serve the combined attachment
    // below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, o.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlScreenCapture::Free(Offscreen& o) {
    if (o.fbo == 0) return;
    glDeleteFramebuffers(1, &o.fbo);
    glDeleteTextures(1, &o.color);
    glDeleteRenderbuffers(1, &o.depth);
    // Zeroed names make a second Free return at once and a later Ensure generate new objects.
    o = Offscreen{};
}

void GlScreenCapture::KeepFrame(int width, int height) {
    Ensure(frame_, width, height);
    // Framebuffer 0 is the window. Its back buffer is undefined after a swap, so the copy has to
    // be made before it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::shared_ptr<Texture2D> GlScreenCapture::ReadFramebuffer(GLuint framebuffer, int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height, false);
    std::vector<Color32> pixels(size_t(width) * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows are written without padding, matching the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The window's alpha is whatever blending left there; a picture of the screen is opaque.
    for (Color32& p : pixels) p.a = 255;
    (void)texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

std::shared_ptr<Texture2D> GlScreenCapture::CaptureScreen(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Before the first KeepFrame the caller still gets a texture of the requested size, not null.
    if (frame_.fbo == 0) return std::make_shared<Texture2D>(width, height, false);
    if (width == frame_.width && height == frame_.height) return ReadFramebuffer(frame_.fbo, width, height);
    // Another size: let GL scale the kept frame into a temporary target.
    Offscreen scaled;
    // Ensure leaves framebuffer 0 bound, so the blit's two bindings must come after it.
    Ensure(scaled, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled.fbo);
    glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    auto texture = ReadFramebuffer(scaled.fbo, width, height);
    Free(scaled);
    return texture;
}

std::shared_ptr<Texture2D> GlScreenCapture::CaptureCamera(Camera& camera, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    Offscreen target;
    Ensure(target, width, height);
    renderer_.RenderInto(camera, target.fbo, width, height);
    auto texture = ReadFramebuffer(target.fbo, width, height);
    Free(target);
    // ReadFramebuffer resets only the read binding; this points drawing at the window again as
    // well.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture;
}
