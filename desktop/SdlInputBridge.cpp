/*
 * Feeds SDL's keyboard, mouse, text and finger events to the engine and puts the engine's cursor
 * state back on the window. Each event passes through Handle, which scales mouse coordinates from
 * window points to drawable pixels and flips y so that it grows upwards. ApplyCursor decides
 * whether the pointer is locked and records that in relative_, and Handle reads it to choose
 * between pointer positions and raw deltas. The two also share skipWarp_, armed on locking and
 * cleared by the first motion Handle sees afterwards.
 */
#include "desktop/SdlInputBridge.h"

#include <SDL.h>

#include "engine/input/Cursor.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiEvents.h"

SdlInputBridge::SdlInputBridge(SDL_Window* window) : window_(window) {
    // Fingers come as touches only; SDL's copies of them as mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL_TEXTINPUT events come only while text input is on; key presses alone carry no layout,
    // shift or composed characters.
    SDL_StartTextInput();
}

// A window 800 points wide with a 1600 pixel drawable gives 2. A width of zero falls back to 1,
// which avoids the division.
float SdlInputBridge::PixelsPerPointX() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return w > 0 ? float(dw) / float(w) : 1.0f;
}

float SdlInputBridge::PixelsPerPointY() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return h > 0 ? float(dh) / float(h) : 1.0f;
}

// Goes by SDL's layout-dependent key symbol, not the physical key position. Keys without a
// counterpart give None, which Handle drops.
KeyCode SdlInputBridge::MapKey(int k) {
    // The range cases rely on both enums numbering these keys consecutively: SDLK_c is SDLK_a + 2,
    // so it becomes KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        // SDL numbers keypad 0 after keypad 9, so it falls outside the range case above.
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        default: return KeyCode::None;
    }
}

bool SdlInputBridge::Handle(const SDL_Event& e) {
    const float sx = PixelsPerPointX(), sy = PixelsPerPointY();
    // With a scale of 2 and a screen height of 1200, a pointer at y = 100 points lands at 1200 -
    // 200 = 1000.
    auto toScreen = [&](float x, float y) { return Vector2(x * sx, float(Screen::height()) - y * sy); };
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            // A key or button let go while another window has the focus may send no release here,
            // and would otherwise stay held in the engine.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputInjector::ReleaseAll();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat != 0) {
                // Held Backspace keeps deleting in a text field (the engine sees one press).
                if (e.key.keysym.sym == SDLK_BACKSPACE) UiEvents::PressBackspace();
                break;
            }
            if (const KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputInjector::KeyDown(k);
            break;
        case SDL_KEYUP:
            if (const KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) InputInjector::KeyUp(k);
            break;
        case SDL_TEXTINPUT: InputInjector::Text(e.text.text); break;
        case SDL_MOUSEMOTION:
            // An environment variable can outrank the hint set in the constructor, so mouse events
            // made from touches are also dropped here.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (relative_ && skipWarp_) {
                skipWarp_ = false;  // the jump of the pointer to the window centre, not a move
                break;
            }
            // Deltas need only the scale and a sign change for y, not the screen height: 3 points
            // down at a scale of 2 is -6.
            if (relative_) InputInjector::AddMouseMotion({float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy});
            else InputInjector::MoveMouse(toScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL: 1 left, 2 middle, 3 right; engine: 0 left, 1 right, 2 middle.
            int button = -1;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: button = 0; break;
                case SDL_BUTTON_RIGHT: button = 1; break;
                case SDL_BUTTON_MIDDLE: button = 2; break;
                case SDL_BUTTON_X1: button = 3; break;
                case SDL_BUTTON_X2: button = 4; break;
                default: break;
            }
            // Buttons beyond the five mapped ones are ignored.
            if (button < 0) break;
            // The position goes in before the button, so the press or release counts at the
            // event's own spot even if no motion came first. While locked, the pointer has no
            // meaningful position.
            if (!relative_) InputInjector::MoveMouse(toScreen(float(e.button.x), float(e.button.y)));
            if (e.type == SDL_MOUSEBUTTONDOWN) InputInjector::MouseButtonDown(button);
            else InputInjector::MouseButtonUp(button);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // SDL negates the wheel values when it reports a flipped direction; multiplying by -1
            // turns them back, so -1 becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputInjector::Scroll({float(e.wheel.x) * flip, float(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window.
            const Vector2 p(e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height()));
            // SDL's finger ids are 64 bits wide; the mask keeps the low 31, so the engine's id is
            // never negative.
            const int id = int(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN) InputInjector::TouchBegin(id, p);
            else if (e.type == SDL_FINGERMOTION) InputInjector::TouchMove(id, p);
            else InputInjector::TouchEnd(id, p);
            break;
        }
        default: break;
    }
    return true;
}

void SdlInputBridge::ApplyCursor() {
    const bool wantRelative = Cursor::lockState() == CursorLockMode::Locked;
    // Acts only on a change: doing this on each call would keep flushing real motion and re-arming
    // skipWarp_, and a locked view would lose movement.
    if (wantRelative != relative_) {
        SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
        relative_ = wantRelative;
        // Motion queued before the switch was measured in the old mode. With it gone, the next
        // motion is the one skipWarp_ is meant for; unlocking clears the flag, so no ordinary move
        // is lost.
        SDL_FlushEvent(SDL_MOUSEMOTION);
        skipWarp_ = wantRelative;
    }
    SDL_SetWindowGrab(window_, Cursor::lockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    // A locked pointer stays hidden even if the game asks for a visible one.
    SDL_ShowCursor(Cursor::visible() && !relative_ ? SDL_ENABLE : SDL_DISABLE);
}
