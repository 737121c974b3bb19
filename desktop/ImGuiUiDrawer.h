#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Rect.h"

class GlRenderer;
class Graphic;
class Image;
class Text;
struct ImDrawList;
struct ImFont;
struct UiNode;

// Draws the UI model with Dear ImGui's draw lists, over the 3D picture: canvases as full-screen
// overlays in their order, each widget at its RectTransform's screen rectangle, clipped by scroll
// views. It only draws: pointer and keys reach the widgets through UiEvents, fed by engine Input.
// Widgets without a picture of their own get a plain default look.
class ImGuiUiDrawer {
public:
    explicit ImGuiUiDrawer(GlRenderer& renderer) : renderer_(renderer) {}

    // Adds the UI fonts to ImGui's atlas; call before the atlas texture is built.
    void LoadFonts();
    ImFont* regularFont() const { return regular_; }

    // Lays out and draws every active canvas into the background draw list (under any ImGui
    // windows). Screen size in pixels.
    void Draw(int screenWidth, int screenHeight);

private:
    struct Frame;
    void DrawNode(Frame& f, const UiNode& node);
    void DrawImage(Frame& f, const Image& image, const Rect& r, const Color& tint);
    void DrawText(Frame& f, const Text& text, const Rect& r, float scale);
    void DrawPlainText(Frame& f, const std::string& s, const Rect& r, float px, const Color& c, float alignX);
    void DrawOpenDropdown(Frame& f);

    GlRenderer& renderer_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
};
