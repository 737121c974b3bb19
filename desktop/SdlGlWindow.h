#pragma once
#include <string>

struct SDL_Window;

// The program's one window with its OpenGL 3.3 core context. Move-free: made once in main.
class SdlGlWindow {
public:
    SdlGlWindow() = default;
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;
    ~SdlGlWindow();

    /// Starts SDL video and makes the context current; false with the reason in `error`.
    [[nodiscard]] bool Open(const std::string& title, int width, int height, std::string& error);
    /// After a failed Open: there was no screen to open a window on (no X11, Wayland or console display).
    bool noDisplay() const { return noDisplay_; }
    void Swap();

    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }
    /// Drawable size in pixels (may differ from the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlVideo_ = false;
    bool noDisplay_ = false;
};
