/*
 * Turns the laid-out UI tree into ImGui draw commands. Draw refreshes the layout, walks the nodes
 * from UiTraversal and hands each visible one to DrawNode, which paints the object's pictures and
 * labels first and then the default look of its widget. An open dropdown list comes last and goes
 * to the foreground list. Rectangles stay in engine coordinates until a Frame flips them at the
 * moment of drawing. LoadFonts must run before Draw, because text is measured and drawn with the
 * fonts it stores.
 */
#include "desktop/ImGuiUiDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "desktop/GlRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiTraversal.h"

namespace {

constexpr float kFontPixels = 24.0f;  // atlas size; text is scaled from it
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

// One Draw call's state: the draw list and the screen height for the y flip (engine rectangles
// grow up from the bottom, ImGui's down from the top).
struct ImGuiUiDrawer::Frame {
    ImDrawList* list;
    float height;
    // Top and Bottom give ImGui's upper left and lower right corners. With a height of 720, a
    // rectangle from y 100 to 150 gets its top at 570 and its bottom at 620.
    ImVec2 Top(const Rect& r) const { return ImVec2(r.xMin(), height - r.yMax()); }
    ImVec2 Bottom(const Rect& r) const { return ImVec2(r.xMax(), height - r.yMin()); }
    ImVec2 Point(float x, float y) const { return ImVec2(x, height - y); }
};

void ImGuiUiDrawer::LoadFonts() {
    // The range table below is static because ImGui keeps only the pointer and reads it when the
    // atlas is built, after this method has returned.
    ImGuiIO& io = ImGui::GetIO();
    // Latin, Latin Extended and general punctuation: what the game's languages need on screen.
    static const ImWchar ranges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
    if (std::filesystem::exists(kRegularFont)) regular_ = io.Fonts->AddFontFromFileTTF(kRegularFont, kFontPixels, nullptr, ranges);
    if (regular_ == nullptr) regular_ = io.Fonts->AddFontDefault();
    if (std::filesystem::exists(kBoldFont)) bold_ = io.Fonts->AddFontFromFileTTF(kBoldFont, kFontPixels, nullptr, ranges);
    // Sharing the regular face also serves as a signal: DrawText sees that both are the same and
    // imitates bold by drawing twice.
    if (bold_ == nullptr) bold_ = regular_;
    io.FontDefault = regular_;
}

void ImGuiUiDrawer::Draw(int screenWidth, int screenHeight) {
    (void)screenWidth;
    // The layout has to be current before Collect, since the nodes carry finished screen
    // rectangles.
    Canvas::ForceUpdateCanvases();
    Frame f{ImGui::GetBackgroundDrawList(), float(screenHeight)};
    for (const UiNode& node : UiTraversal::Collect()) {
        const auto visible = UiTraversal::Intersect(node.clip, node.screenRect);
        if (!visible) continue;
        // The clip is the node's whole clip area, not its overlap with the node, so an outline or
        // knob may reach past the node's own rectangle. False keeps ImGui's current clip out of
        // it.
        f.list->PushClipRect(f.Top(node.clip), f.Bottom(node.clip), false);
        DrawNode(f, node);
        f.list->PopClipRect();
    }
    DrawOpenDropdown(f);
}

void ImGuiUiDrawer::DrawNode(Frame& f, const UiNode& node) {
    GameObject& go = *node.object;
    const Rect r = node.screenRect;
    const float scale = node.rect->scale();
    const ImGuiStyle& style = ImGui::GetStyle();
    // The widget is looked up on this object only, so a label on a child object does not take the
    // tint of its parent's button.
    const Selectable* widget = go.GetComponent<Selectable>();
    const bool hasOwnGraphic = go.GetComponent<Graphic>() != nullptr;

    // A check mark shows only while its toggle is on.
    for (const Transform* up = go.transform(); up != nullptr; up = up->parent())
        if (const Toggle* t = up->GetComponent<Toggle>(); t && t->graphic && t->graphic->gameObject() == &go && !t->isOn())
            return;

    // Pictures and labels on this object, tinted by the state of the widget they belong to.
    for (const Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        Color tint = g->color();
        const Selectable* owner = widget;
        // A widget with a target graphic tints that one alone; without a target it tints each
        // graphic on its object.
        if (owner != nullptr && owner->targetGraphic && owner->targetGraphic.get() != g) owner = nullptr;
        if (owner != nullptr) {
            // A disabled widget is darkened and made half transparent: opaque white becomes 0.78
            // grey with alpha 0.5.
            if (!owner->IsInteractable()) tint = Color(tint.r * 0.78f, tint.g * 0.78f, tint.b * 0.78f, tint.a * 0.5f);
            else if (auto* b = dynamic_cast<const Button*>(owner); b && b->isPressed()) tint = Shade(tint, 0.78f);
        }
        if (auto* image = dynamic_cast<const Image*>(g)) DrawImage(f, *image, r, tint);
        else if (auto* text = dynamic_cast<const Text*>(g)) DrawText(f, *text, r, scale);
    }
    if (const Outline* outline = go.GetComponent<Outline>(); outline && outline->isActiveAndEnabled()) {
        const Color& c = outline->effectColor;
        // Only the horizontal distance sets the line width, and its sign does not matter: -2 at
        // scale 1.5 gives 3 pixels. One pixel is the minimum, so a small scale cannot make the
        // outline vanish.
        const float width = std::max(1.0f, std::abs(outline->effectDistance.x) * scale);
        f.list->AddRect(f.Top(r), f.Bottom(r), ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)), 0.0f, 0, width);
    }
    if (widget == nullptr) return;

    const float rounding = 4.0f * scale;
    const ImU32 frame = ImGui::GetColorU32(widget->IsInteractable() ? ImGuiCol_FrameBg : ImGuiCol_FrameBgHovered);
    const ImU32 accent = ImGui::GetColorU32(ImGuiCol_SliderGrab);
    const ImU32 textColour = ImGui::GetColorU32(widget->IsInteractable() ? ImGuiCol_Text : ImGuiCol_TextDisabled);
    if (auto* b = dynamic_cast<const Button*>(widget)) {
        if (!hasOwnGraphic)
            f.list->AddRectFilled(f.Top(r), f.Bottom(r),
                                  ImGui::GetColorU32(b->isPressed() ? ImGuiCol_ButtonActive : ImGuiCol_Button), rounding);
    } else if (auto* t = dynamic_cast<const Toggle*>(widget)) {
        // The default box is only for a toggle with neither a picture nor a check graphic. A check
        // graphic is shown or hidden by the parent walk at the top of this method.
        if (!hasOwnGraphic && !t->graphic) {
            // The box is centred vertically at the left edge. At scale 1 a row 40 high gets a box
            // of 24 with 8 above and below.
            const float side = std::min(r.height, 24.0f * scale);
            const Rect box(r.x, r.y + (r.height - side) * 0.5f, side, side);
            f.list->AddRectFilled(f.Top(box), f.Bottom(box), frame, rounding);
            if (t->isOn()) {
                // The mark is inset by a quarter of the box on each side, so a box of 24 holds a
                // mark of 12. These corners are already flipped, so adding to y moves down.
                const float k = side * 0.25f;
                f.list->AddRectFilled(ImVec2(f.Top(box).x + k, f.Top(box).y + k), ImVec2(f.Bottom(box).x - k, f.Bottom(box).y - k),
                                      accent, rounding * 0.5f);
            }
        }
    } else if (auto* s = dynamic_cast<const Slider*>(widget)) {
        const bool horizontal = s->direction() == Slider::Direction::LeftToRight || s->direction() == Slider::Direction::RightToLeft;
        const float t = s->normalizedValue();
        const float thickness = 6.0f * scale;
        Rect track = horizontal ? Rect(r.x, r.center().y - thickness * 0.5f, r.width, thickness)
                                : Rect(r.center().x - thickness * 0.5f, r.y, thickness, r.height);
        f.list->AddRectFilled(f.Top(track), f.Bottom(track), frame, thickness * 0.5f);
        // The filled part grows from the end where the value is lowest, and the knob sits at its
        // moving edge. For a track from x 100 to 300 at value 0.25, left to right fills 100 to 150
        // with the knob at 150; right to left fills 250 to 300 with the knob at 250.
        Vector2 knob;
        Rect fill = track;
        switch (s->direction()) {
            case Slider::Direction::LeftToRight: fill.width *= t; knob = {r.x + r.width * t, r.center().y}; break;
            case Slider::Direction::RightToLeft: fill.x = track.xMax() - track.width * t; fill.width *= t; knob = {fill.x, r.center().y}; break;
            case Slider::Direction::BottomToTop: fill.height *= t; knob = {r.center().x, r.y + r.height * t}; break;
            case Slider::Direction::TopToBottom: fill.y = track.yMax() - track.height * t; fill.height *= t; knob = {r.center().x, fill.y}; break;
        }
        f.list->AddRectFilled(f.Top(fill), f.Bottom(fill), accent, thickness * 0.5f);
        // The knob's radius follows the shorter side but never drops below the track's thickness:
        // a 200 by 20 slider at scale 1 gets 9.
        f.list->AddCircleFilled(f.Point(knob.x, knob.y), std::max(thickness, std::min(r.width, r.height) * 0.45f), accent);
    } else if (auto* field = dynamic_cast<const InputField*>(widget)) {
        // Text is dark on a light picture of the field's own, light on the default frame.
        bool light = false;
        if (const Image* bg = go.GetComponent<Image>()) light = bg->color().grayscale() > 0.5f;
        if (!hasOwnGraphic) f.list->AddRectFilled(f.Top(r), f.Bottom(r), frame, rounding);
        if (field->isFocused())
            f.list->AddRect(f.Top(r), f.Bottom(r), ImGui::GetColorU32(ImGuiCol_NavHighlight), rounding, 0, 2.0f);
        // Text takes 60% of the field's height up to a scaled cap of 20: at scale 1 a height of 30
        // gives 18, and 50 gives 20 instead of 30.
        const float px = std::min(r.height * 0.6f, 20.0f * scale);
        // A field narrower than its padding gets an inner width of zero, not a negative one.
        const Rect inner(r.x + 6 * scale, r.y, std::max(0.0f, r.width - 12 * scale), r.height);
        const Color base = light ? Color::black : Color::white;
        // This is a copy, so the caret can be appended without changing the field's text.
        std::string shown = field->displayText();
        // Focus alone removes the placeholder, which leaves an empty focused field with just the
        // caret.
        if (shown.empty() && !field->isFocused()) {
            DrawPlainText(f, field->placeholder(), inner, px, Color(base.r, base.g, base.b, 0.45f), 0.0f);
        } else {
            // Blinking caret at the end while focused.
            if (field->isFocused() && std::fmod(ImGui::GetTime(), 1.0) < 0.55) shown += "|";
            // True intersects with the clip already pushed, so long text stays inside both the
            // field and any scroll view around it.
            f.list->PushClipRect(f.Top(inner), f.Bottom(inner), true);
            DrawPlainText(f, shown, inner, px, base, 0.0f);
            f.list->PopClipRect();
        }
    } else if (auto* d = dynamic_cast<const Dropdown*>(widget)) {
        if (!hasOwnGraphic) f.list->AddRectFilled(f.Top(r), f.Bottom(r), frame, rounding);
        const float px = std::min(r.height * 0.6f, 20.0f * scale);
        DrawPlainText(f, d->captionText(), Rect(r.x + 8 * scale, r.y, r.width - r.height, r.height), px,
                      Color::white, 0.0f);
        // The arrow is centred in a square at the right end whose side is the row's height. These
        // points are in ImGui's coordinates, where y grows down, so the third point makes it point
        // down.
        const float a = r.height * 0.18f;
        const ImVec2 c = f.Point(r.xMax() - r.height * 0.5f, r.center().y);
        f.list->AddTriangleFilled(ImVec2(c.x - a, c.y - a * 0.5f), ImVec2(c.x + a, c.y - a * 0.5f), ImVec2(c.x, c.y + a * 0.7f), textColour);
    }
    (void)style;
}

void ImGuiUiDrawer::DrawImage(Frame& f, const Image& image, const Rect& r, const Color& tint) {
    std::shared_ptr<Texture> texture = image.texture();
    Rect uv(0, 0, 1, 1);
    if (const auto& sprite = image.sprite()) {
        texture = sprite->texture();
        const Rect sr = sprite->rect();
        const float tw = float(sprite->texture()->width()), th = float(sprite->texture()->height());
        // The sprite's pixel rectangle becomes fractions of its texture: x 64 and width 32 in a
        // texture 128 wide give 0.5 and 0.25.
        uv = Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
    }
    const GLuint name = renderer_.TextureName(texture);
    // Without a GL texture the font atlas stands in, and uvAt then returns its white pixel for
    // each corner, which gives a flat rectangle in the tint colour.
    const ImTextureID id = name != 0 ? reinterpret_cast<ImTextureID>(intptr_t(name)) : ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const ImU32 col = ToU32(tint);
    const float fill = image.visibleFraction();
    if (fill <= 0.0f) return;

    // Picture rows run bottom-up, so the top edge of the rectangle takes the larger v.
    auto uvAt = [&](float tx, float ty) {
        if (name == 0) return white;
        return ImVec2(uv.x + uv.width * tx, uv.y + uv.height * ty);
    };
    auto quad = [&](float x0, float y0, float x1, float y1) {  // fractions of r, y up
        const Rect q(r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0));
        // ImGui wants the upper left corner first, which is x0 with y1 here because the fractions
        // run upwards.
        const ImVec2 uvMin = uvAt(x0, y1), uvMax = uvAt(x1, y0);
        f.list->AddImage(id, f.Top(q), f.Bottom(q), uvMin, uvMax, col);
    };
    if (image.type() == Image::Type::Simple || fill >= 1.0f) {
        quad(0, 0, 1, 1);
        return;
    }
    // A partial fill cuts the picture and its texture coordinates alike, so the picture is
    // uncovered and not squeezed. Horizontal at 0.3 draws x from 0 to 0.3, or from 0.7 to 1 when
    // reversed.
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal:
            if (image.fillReversed()) quad(1.0f - fill, 0, 1, 1);
            else quad(0, 0, fill, 1);
            return;
        case Image::FillMethod::Vertical:
            if (image.fillReversed()) quad(0, 1.0f - fill, 1, 1);
            else quad(0, 0, 1, fill);
            return;
        case Image::FillMethod::Radial360: break;
    }
    // A fan from the centre, clockwise from the top (anticlockwise when reversed), reaching the
    // rectangle's edge along each ray.
    const int segments = std::max(2, int(std::ceil(64.0f * fill)));
    // The Prim calls take the texture from the draw list's state, so it is pushed by hand. The
    // reserved counts must match what the loop writes, three vertices and three indices per
    // segment: a fill of 0.25 gives 16 segments and 48 of each.
    f.list->PushTextureID(id);
    f.list->PrimReserve(segments * 3, segments * 3);
    auto edgePoint = [&](float angle) {
        const float dx = std::sin(angle) * (image.fillReversed() ? -1.0f : 1.0f), dy = std::cos(angle);
        // The ray is stretched until it meets the nearer wall, half a unit from the centre.
        // Straight up gives (0.5, 1), and 45 degrees gives the corner (1, 1). A component close to
        // zero never reaches its wall, so it is left out instead of divided by.
        const float t = std::min(std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : FLT_MAX, std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : FLT_MAX);
        return Vector2(0.5f + dx * t, 0.5f + dy * t);
    };
    auto vertex = [&](Vector2 p) {
        f.list->PrimWriteVtx(f.Point(r.x + r.width * p.x, r.y + r.height * p.y), uvAt(p.x, p.y), col);
    };
    const float total = fill * 2.0f * Mathf::PI;
    for (int i = 0; i < segments; ++i) {
        const float a0 = total * float(i) / float(segments), a1 = total * float(i + 1) / float(segments);
        // The index is read before the vertices are written, because each write advances it.
        const ImDrawIdx base = ImDrawIdx(f.list->_VtxCurrentIdx);
        vertex({0.5f, 0.5f});
        vertex(edgePoint(a0));
        vertex(edgePoint(a1));
        f.list->PrimWriteIdx(base);
        f.list->PrimWriteIdx(ImDrawIdx(base + 1));
        f.list->PrimWriteIdx(ImDrawIdx(base + 2));
    }
    f.list->PopTextureID();
}

// Draws in the regular face, centred vertically. The spare width is multiplied by alignX, so 0 is
// left, 0.5 centred and 1 right: text 80 wide in a rectangle of 200 starts 60 in at 0.5.
void ImGuiUiDrawer::DrawPlainText(Frame& f, const std::string& s, const Rect& r, float px, const Color& c, float alignX) {
    if (s.empty()) return;
    const ImVec2 size = regular_->CalcTextSizeA(px, FLT_MAX, 0.0f, s.c_str());
    const float x = r.x + (r.width - size.x) * alignX;
    const float yTop = f.height - (r.center().y + size.y * 0.5f);
    f.list->AddText(regular_, px, ImVec2(x, yTop), ToU32(c), s.c_str());
}

// Works in two passes, since alignment needs the finished sizes: the runs are first broken into
// lines of measured segments, then the lines are placed and drawn.
void ImGuiUiDrawer::DrawText(Frame& f, const Text& text, const Rect& r, float scale) {
    struct Segment {
        std::string text;
        ImFont* font;
        float size;
        ImU32 color;
        bool bold;
        float width;
    };
    struct Line {
        std::vector<Segment> segments;
        float width = 0.0f;
        float height = 0.0f;
    };
    // Starting with one line keeps lines.back() valid from the first word on, even when there are
    // no runs.
    std::vector<Line> lines(1);
    const float maxWidth = r.width;
    for (const RichTextRun& run : text.runs()) {
        ImFont* font = run.bold ? bold_ : regular_;
        // A run without a size of its own takes the text's font size. The result is at least one
        // pixel.
        const float size = std::max(1.0f, (run.size > 0.0f ? run.size : float(text.fontSize())) * scale);
        const ImU32 col = ToU32(run.color);
        // Words keep their trailing space; a word that does not fit starts a new line.
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                // A blank line takes the height of the run that holds its line break.
                if (lines.back().height == 0.0f) lines.back().height = size;
                lines.emplace_back();
                ++i;
                continue;
            }
            size_t end = i;
            while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
            while (end < s.size() && s[end] == ' ') ++end;
            // At least one character is taken each time: at a leading space the first scan stops
            // at once and the second takes the spaces, so the loop moves on.
            std::string word = s.substr(i, end - i);
            i = end;
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, word.c_str()).x;
            // The first word of a line is placed even when it is too wide, otherwise it would only
            // leave an empty line behind. Half a pixel absorbs rounding: in a width of 100 with 70
            // used, a word of 30.4 stays and one of 31 wraps.
            if (lines.back().width > 0.0f && lines.back().width + w > maxWidth + 0.5f) lines.emplace_back();
            Line& line = lines.back();
            line.segments.push_back(Segment{std::move(word), font, size, col, run.bold && font == regular_, w});
            line.width += w;
            line.height = std::max(line.height, size);
        }
    }
    float blockHeight = 0.0f;
    for (Line& l : lines) {
        // Empty text, or a line break at the very end, leaves a line without height; it gets the
        // text's own size.
        if (l.height == 0.0f) l.height = float(text.fontSize()) * scale;
        l.height *= 1.15f;
        blockHeight += l.height;
    }
    const float ax = TextAnchorX(text.alignment()), ay = TextAnchorY(text.alignment());
    // With ay at 1 the block starts at the rectangle's top, with 0 it ends at the bottom. At 0.5 a
    // block 40 high in a rectangle of 100 starts 30 below the top.
    float yTop = f.height - (r.yMax() - (r.height - blockHeight) * (1.0f - ay));
    for (const Line& l : lines) {
        float x = r.x + (r.width - l.width) * ax;
        for (const Segment& s : l.segments) {
            // Smaller segments are moved down so that bottoms line up: beside text of size 20,
            // whose line is 23 high, a segment of size 10 starts 11.5 lower.
            f.list->AddText(s.font, s.size, ImVec2(x, yTop + (l.height - s.size * 1.15f)), s.color, s.text.c_str());
            // Without a bold face, bold is the regular one drawn twice a pixel apart.
            if (s.bold) f.list->AddText(s.font, s.size, ImVec2(x + 1.0f, yTop + (l.height - s.size * 1.15f)), s.color, s.text.c_str());
            x += s.width;
        }
        yTop += l.height;
    }
}

void ImGuiUiDrawer::DrawOpenDropdown(Frame& f) {
    const Dropdown* d = UiEvents::openDropdown();
    if (d == nullptr) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float scale = d->rectTransform() ? d->rectTransform()->scale() : 1.0f;
    // DrawPlainText writes to its frame's list, so the foreground list needs a frame of its own.
    Frame top{list, f.height};
    for (int i = 0; i < int(d->options().size()); ++i) {
        const Rect r = UiEvents::DropdownOptionRect(*d, i);
        // The mouse's y grows down and is flipped to match the row. Upper bounds are exclusive, so
        // a pointer on an edge shared by two rows marks only one.
        const bool hovered = mouse.x >= r.xMin() && mouse.x < r.xMax() && f.height - mouse.y >= r.yMin() && f.height - mouse.y < r.yMax();
        // The chosen option keeps its colour even under the pointer.
        const ImGuiCol bg = i == d->value() ? ImGuiCol_HeaderActive : (hovered ? ImGuiCol_HeaderHovered : ImGuiCol_PopupBg);
        list->AddRectFilled(top.Top(r), top.Bottom(r), ImGui::GetColorU32(bg));
        DrawPlainText(top, d->options()[size_t(i)].text, Rect(r.x + 8 * scale, r.y, r.width - 8 * scale, r.height),
                      std::min(r.height * 0.6f, 20.0f * scale), Color::white, 0.0f);
    }
}
