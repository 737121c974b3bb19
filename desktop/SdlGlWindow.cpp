/*
 * Opens a resizable SDL window with an OpenGL 3.3 core context and owns both, along with SDL's
 * video subsystem. Open goes from driver choice to window to context and stops at the first
 * failure with a message in error; whatever was made by then is left to the destructor. noDisplay_
 * marks the failures that mean there is no screen. Swap and DrawableSize need a successful Open.
 */
#include "desktop/SdlGlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "desktop/gl/GlApi.h"

namespace {

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

SdlGlWindow::~SdlGlWindow() {
    // The context goes before its window, and the window before the video subsystem.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlWindow::Open(const std::string& title, int width, int height, std::string& error) {
    const bool driverAsked = EnvSet("SDL_VIDEODRIVER");
    // With neither X11 nor Wayland named only the console's display is left to try; probing the
    // others just prints their complaints.
    if (!driverAsked && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        // If a driver was named, the failure concerns that choice and does not prove that there is
        // no display.
        noDisplay_ = !driverAsked;
        return false;
    }
    // Set before the later checks, so the destructor shuts video down even when one of them fails.
    sdlVideo_ = true;
    // SDL falls back to drivers that draw nowhere; a player who did not ask for one has no screen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("SDL video: only the ") + driver + " driver";
        noDisplay_ = true;
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Swaps wait for the screen's refresh. The result is ignored, so a driver that refuses this
    // does not make Open fail.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void SdlGlWindow::Swap() { SDL_GL_SwapWindow(window_); }

// The size is in pixels, which on a high-DPI screen can exceed the window's size.
void SdlGlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
