#include "desktop/TouchControlsFrontEnd.h"

#include <optional>

#include "app/services/Localization.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UiEvents.h"

namespace {

bool Inside(const TouchControlsFrontEnd::Place& p, const Vector2& at) {
    if (p.round) {
        const Vector2 c(p.area.x + p.area.width * 0.5f, p.area.y + p.area.height * 0.5f);
        return Vector2::Distance(c, at) <= p.area.width * 0.5f;
    }
    return at.x >= p.area.x && at.x <= p.area.x + p.area.width && at.y >= p.area.y && at.y <= p.area.y + p.area.height;
}

// Where the control is drawn, as a screen rectangle (origin bottom-left) for hints laid over it.
void PublishPlace(TouchControl& control, const TouchControlsFrontEnd::Place& place, int height) {
    RectTransform* rect = control.GetComponent<RectTransform>();
    if (!rect) rect = control.gameObject()->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {place.area.x + place.area.width * 0.5f,
                              float(height) - (place.area.y + place.area.height * 0.5f)};
    rect->sizeDelta = {place.area.width, place.area.height};
}

}  // namespace

std::vector<TouchControlsFrontEnd::Place> TouchControlsFrontEnd::Layout(int width, int height) {
    const float w = float(width), h = float(height);
    std::vector<Place> out;
    // Clear of the build screen's own controls: the quick-access bar and the inventory button along
    // the bottom, the rotate and mode buttons in the lower-left corner, the look-at buttons above
    // the bar at the right.
    const float r = kJoystickRadius;
    const Rect stick{kLeftColumnWidth + kMargin, h - kBottomBarHeight - kMargin - 2 * r, 2 * r, 2 * r};
    out.push_back({"Move Joystick", stick, true});
    // The buttons in a grid of two columns at the top right, under the blueprints button.
    const char* buttons[] = {"Jump", "Run", "Crouch", "Pause", "Place", "Delete", "ChangeReverse", "Change"};
    // On a short screen the buttons shrink to stay above the look-at buttons.
    const float rows = float((std::size(buttons) + 1) / 2);
    const float room = h - kRightBottomHeight - kButtonGap - kTopBandHeight;
    const float size = std::max(0.0f, std::min(kButtonSize, (room - (rows - 1) * kButtonGap) / rows));
    const float step = size + kButtonGap;
    const float gridLeft = w - kMargin - 2 * size - kButtonGap;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Rect area{gridLeft + float(i % 2) * step, kTopBandHeight + float(i / 2) * step, size, size};
        out.push_back({buttons[i], area, true});
    }
    // Between the joystick's column and the buttons, down to the look-at buttons.
    const float padLeft = std::max(w * 0.5f, stick.x + stick.width + kMargin);
    const float padRight = gridLeft - kMargin;
    const Rect pad{padLeft, kMargin, std::max(0.0f, padRight - padLeft), std::max(0.0f, h - kRightBottomHeight - 2 * kMargin)};
    out.push_back({"Look Touchpad", pad, false});
    return out;
}

std::string TouchControlsFrontEnd::Caption(const std::string& name) {
    // From the translation table; the English words where it has none (a bare test run).
    std::optional<std::string> text;
    if (name == "Change") text = Localization::Translate("Touch.Change");
    else if (name == "ChangeReverse") text = Localization::Translate("Touch.ChangeReverse");
    else if (name == "Jump") text = Localization::Translate("Touch.Jump");
    else if (name == "Run") text = Localization::Translate("Touch.Run");
    else if (name == "Crouch") text = Localization::Translate("Touch.Crouch");
    else if (name == "Pause") text = Localization::Translate("Touch.Pause");
    else if (name == "Place") text = Localization::Translate("Touch.Place");
    else if (name == "Delete") text = Localization::Translate("Touch.Delete");
    if (text) return *text;
    if (name == "Change") return "Next\nitem";
    if (name == "ChangeReverse") return "Prev.\nitem";
    return name;
}

std::vector<TouchControlsFrontEnd::Pointer> TouchControlsFrontEnd::HeldFingers(const std::vector<Touch>& touches,
                                                                               int height) {
    std::vector<Pointer> out;
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            out.push_back({t.fingerId, Vector2(t.position.x, float(height) - t.position.y)});
    return out;
}

void TouchControlsFrontEnd::Feed(const std::vector<Pointer>& held, int width, int height) {
    const std::vector<Place> places = Layout(width, height);
    // Pointers that lifted leave their control.
    for (auto it = owner_.begin(); it != owner_.end();) {
        const bool still = std::any_of(held.begin(), held.end(), [&](const Pointer& p) { return p.id == it->first; });
        if (!still) {
            last_.erase(it->first);
            it = owner_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pointer& p : held) {
        if (owner_.contains(p.id)) continue;
        // A press on a widget (the tutorial's tap button lies over these controls) is the widget's.
        if (UiEvents::IsPointerOverUI(Vector2(p.position.x, float(height) - p.position.y))) continue;
        for (const Place& place : places) {
            if (TouchControls::Exists(place.name) && Inside(place, p.position)) {
                owner_[p.id] = place.name;
                last_[p.id] = p.position;
                break;
            }
        }
    }
    for (const Place& place : places) {
        TouchControl* control = TouchControls::Find(place.name);
        if (!control) continue;
        PublishPlace(*control, place, height);
        const Pointer* mine = nullptr;
        for (const Pointer& p : held)
            if (auto o = owner_.find(p.id); o != owner_.end() && o->second == place.name) mine = &p;
        switch (control->kind) {
            case TouchControl::Kind::Button: {
                // Only a change of the pointer's hold is fed, so a tap made by the game itself stands.
                const bool held = mine != nullptr;
                if (held != held_.contains(place.name)) control->SetHeld(held);
                if (held) held_.insert(place.name);
                else held_.erase(place.name);
                break;
            }
            case TouchControl::Kind::Joystick: {
                Vector2 axes;
                if (mine) {
                    const Vector2 c(place.area.x + place.area.width * 0.5f, place.area.y + place.area.height * 0.5f);
                    axes = Vector2((mine->position.x - c.x) / kJoystickRadius, (c.y - mine->position.y) / kJoystickRadius);
                    if (axes.magnitude() > 1.0f) axes = axes.normalized();
                }
                control->SetAxes(axes);
                break;
            }
            case TouchControl::Kind::Touchpad: {
                Vector2 axes;
                if (mine) {
                    const Vector2 d = mine->position - last_[mine->id];
                    axes = Vector2(d.x * kTouchpadScale, -d.y * kTouchpadScale);
                    last_[mine->id] = mine->position;
                }
                control->SetAxes(axes);
                break;
            }
        }
    }
}

void TouchControlsFrontEnd::Draw(ImDrawList& list, int width, int height) const {
    if (!TouchControls::shown()) return;
    const std::vector<Place> places = Layout(width, height);
    // One caption size for every button: the largest at which the widest caption fits its circle.
    ImFont* font = ImGui::GetFont();
    float fontSize = ImGui::GetFontSize();
    for (const Place& place : places) {
        const TouchControl* control = TouchControls::Find(place.name);
        if (!control || control->kind != TouchControl::Kind::Button) continue;
        const float wide = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, Caption(place.name).c_str()).x;
        const float room = place.area.width * 0.8f;
        if (wide > room) fontSize *= room / wide;
    }
    for (const Place& place : places) {
        const TouchControl* control = TouchControls::Find(place.name);
        if (!control) continue;
        const bool held = control->Get(ActionEvent::Press);
        const ImU32 fill = held ? IM_COL32(255, 255, 255, 90) : IM_COL32(255, 255, 255, 40);
        const ImU32 edge = IM_COL32(255, 255, 255, 140);
        // A dark line under the light one and a shadow under each caption keep the kit visible on a light floor.
        const ImU32 shade = IM_COL32(0, 0, 0, 110);
        const ImVec2 a(place.area.x, place.area.y), b(place.area.x + place.area.width, place.area.y + place.area.height);
        const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        if (place.round) {
            list.AddCircleFilled(c, place.area.width * 0.5f, fill, 32);
            list.AddCircle(c, place.area.width * 0.5f, shade, 32, 4.0f);
            list.AddCircle(c, place.area.width * 0.5f, edge, 32, 2.0f);
            if (control->kind == TouchControl::Kind::Joystick) {
                const Vector2 axes = control->axes();
                list.AddCircleFilled(ImVec2(c.x + axes.x * kJoystickRadius, c.y - axes.y * kJoystickRadius), 28, edge, 24);
            }
        } else {
            list.AddRect(a, b, shade, 8.0f, 0, 3.0f);
            list.AddRect(a, b, IM_COL32(255, 255, 255, 50), 8.0f, 0, 1.5f);
        }
        // Buttons carry their caption; the joystick and the touchpad speak for themselves.
        if (control->kind == TouchControl::Kind::Button) {
            const std::string caption = Caption(place.name);
            const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, caption.c_str());
            const ImVec2 at(c.x - size.x * 0.5f, c.y - size.y * 0.5f);
            list.AddText(font, fontSize, ImVec2(at.x + 1, at.y + 1), shade, caption.c_str());
            list.AddText(font, fontSize, at, IM_COL32(255, 255, 255, 220), caption.c_str());
        }
    }
}
