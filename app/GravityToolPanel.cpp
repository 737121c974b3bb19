/*
 * Turns a scene object into the gravity tool's screen, with a delete button behind a confirmation
 * window, a save form and hold-to-act movement buttons. Build makes the object a canvas, creates
 * the window with its popup component, then wires the clicks that show it, hide it or delete. The
 * movement buttons come last because they need the panel's GravityToolGUI, which is reused or
 * added just before. Listeners reach their targets through Ref handles that are checked on each
 * event, so a target that has gone turns the event into a no-op.
 */
#include "app/GravityToolPanel.h"

#include "app/blueprints/BlueprintScreens.h"
#include "app/services/Localization.h"

#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "online/replication/GravityToolDeletePopup.h"
#include "player/GravityToolGUI.h"
#include "player/driving/ButtonKeyboard.h"

namespace {

// The hold-to-act buttons: a move cross above the delete button at the right edge, the four turns
// at the left edge. Each acts while held, through the panel's GravityToolGUI.
void MovementButtons(Transform* canvas, GravityToolGUI& gui) {
    using Handler = void (GravityToolGUI::*)();
    // One row per button. The x of anchor picks the screen edge (0 left, 1 right) and also decides
    // the button's size in the loop below.
    struct Hold {
        const char* name;
        const char* key;
        const char* english;
        Vector2 anchor, position;
        Handler down, up;
    };
    // Spacing follows the sizes set in the loop. The left-edge buttons are 44 high and 50 apart,
    // leaving a gap of 6; in the cross, Left and Right are 100 wide and 110 apart, leaving 10. A
    // larger button needs new positions here.
    const Hold holds[] = {
        {"GravityButtonUp", "Game.Gravity.Up", "Up", {1, 0.5f}, {-75, 190}, &GravityToolGUI::UpPointerDown,
         &GravityToolGUI::UpPointerUp},
        {"GravityButtonLeft", "Game.Gravity.Left", "Left", {1, 0.5f}, {-130, 135}, &GravityToolGUI::LeftPointerDown,
         &GravityToolGUI::LeftPointerUp},
        {"GravityButtonRight", "Game.Gravity.Right", "Right", {1, 0.5f}, {-20, 135},
         &GravityToolGUI::RightPointerDown, &GravityToolGUI::RightPointerUp},
        {"GravityButtonDown", "Game.Gravity.Down", "Down", {1, 0.5f}, {-75, 80}, &GravityToolGUI::DownPointDown,
         &GravityToolGUI::DownPointerUp},
        {"GravityButtonTiltForward", "Game.Gravity.TiltForward", "Tilt forward", {0, 0.5f}, {20, 165},
         &GravityToolGUI::RotateXPlusPointerDown, &GravityToolGUI::RotateXPlusPointerUp},
        {"GravityButtonTiltBack", "Game.Gravity.TiltBack", "Tilt back", {0, 0.5f}, {20, 115},
         &GravityToolGUI::RotateXMinusPointerDown, &GravityToolGUI::RotateXMinusPointerUp},
        {"GravityButtonTurnLeft", "Game.Gravity.TurnLeft", "Turn left", {0, 0.5f}, {20, 65},
         &GravityToolGUI::RotateYMinusPointerDown, &GravityToolGUI::RotateYMinusPointerUp},
        {"GravityButtonTurnRight", "Game.Gravity.TurnRight", "Turn right", {0, 0.5f}, {20, 15},
         &GravityToolGUI::RotateYPlusPointerDown, &GravityToolGUI::RotateYPlusPointerUp},
    };
    const Color control(0.2f, 0.45f, 0.75f, 1);
    Ref<GravityToolGUI> target(&gui);
    for (const Hold& h : holds) {
        const bool turn = h.anchor.x == 0;
        // A missing translation falls back to the row's English text, whereas Translate below
        // falls back to the key itself.
        const std::string caption = Localization::Translate(h.key).value_or(h.english);
        Button* b = UiLayout::MakeButton(canvas, h.name, "Label", caption, h.anchor, h.position,
                                         turn ? Vector2(150, 44) : Vector2(100, 50), control);
        // The handlers are copied out of the row because the listeners outlive this function and
        // its local table; capturing h by reference would dangle.
        const Handler down = h.down, up = h.up;
        b->onPointerDown.AddListener([target, down] {
            if (GravityToolGUI* g = target.get()) (g->*down)();
        });
        b->onPointerUp.AddListener([target, up] {
            if (GravityToolGUI* g = target.get()) (g->*up)();
        });
    }
}
std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string(key)); }

}  // namespace

void GravityToolPanel::Build(GameObject& panel) {
    using UiLayout::Box;
    using UiLayout::MakeButton;
    // Components already on the panel are kept, so it may arrive with its own canvas setup.
    if (!panel.GetComponent<RectTransform>()) panel.AddComponent<RectTransform>();
    if (!panel.GetComponent<Canvas>()) panel.AddComponent<Canvas>();
    Transform* canvas = panel.transform();
    const Color control(0.2f, 0.45f, 0.75f, 1), danger(0.75f, 0.2f, 0.15f, 1);

    GameObject* window = Box(canvas, "GravityToolDeletePopup", {0.5f, 0.5f}, {0, 0}, {420, 150},
                             Color(0.07f, 0.09f, 0.12f, 0.95f));
    // The popup component sits on the window itself, so showing or hiding the window also switches
    // the popup's object.
    auto* popup = window->AddComponent<GravityToolDeletePopup>();
    UiLayout::Label(window->transform(), "Label", Translate("Gravity.DeleteQuestion"), {0.5f, 1}, {0, -20}, {380, 32}, 20);
    Button* confirm = MakeButton(window->transform(), "GravityToolDeleteConfirm", "Label", Translate("Gravity.Delete"), {0.5f, 0},
                                 {-90, 20}, {150, 40}, danger);
    Button* cancel = MakeButton(window->transform(), "GravityToolDeleteCancel", "Label", Translate("Gravity.Cancel"), {0.5f, 0},
                                {90, 20}, {150, 40}, control);
    // Gives Cancel the Escape key, so the keyboard takes the same path as a click.
    cancel->gameObject()->AddComponent<ButtonKeyboard>()->KeyCode = KeyCode::Escape;
    window->SetActive(false);

    // Parented to the canvas and not to the window, so it stays visible while the window is hidden
    // and can open it.
    Button* ask = MakeButton(canvas, "GravityToolDeleteButton", "Label", Translate("Gravity.Delete"), {1, 0.5f}, {-20, 0}, {150, 40},
                             danger);
    Ref<GameObject> shown(window);
    Ref<GravityToolDeletePopup> target(popup);
    ask->onClick.AddListener([shown] {
        if (GameObject* w = shown.get()) w->SetActive(true);
    });
    cancel->onClick.AddListener([shown] {
        if (GameObject* w = shown.get()) w->SetActive(false);
    });
    // The window is hidden before Delete runs, so the question is already closed whatever Delete
    // does to the scene. Each handle is tested on its own, so losing one does not skip the other
    // step.
    confirm->onClick.AddListener([shown, target] {
        if (GameObject* w = shown.get()) w->SetActive(false);
        if (GravityToolDeletePopup* p = target.get()) p->Delete();
    });
    BlueprintScreens::AddSaveForm(*canvas);

    // Movement: the scene composition gives this GravityToolGUI its tool.
    auto* gui = panel.GetComponent<GravityToolGUI>();
    // An existing GravityToolGUI is kept, so the buttons drive the same component that other code
    // may already have found on this panel.
    if (!gui) gui = panel.AddComponent<GravityToolGUI>();
    MovementButtons(canvas, *gui);
}
