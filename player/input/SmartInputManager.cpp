/*
 * Samples input on the chosen tick and stores it as move, look and run values for others to poll,
 * while named actions go to the character or the build controller through CallAction. Awake
 * prepares bindings, controller and scene objects; after that a tick method calls Read, which
 * stops on a pause and otherwise picks StandaloneRead or TouchRead. Touch mode also reaches
 * CallAction by polling the on-screen buttons. Cursor capture is a flag that StandaloneRead
 * applies.
 */
#include "player/input/SmartInputManager.h"

#include "core/build/BuildController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/TouchControlsLayer.h"
#include "player/character/FirstPersonController.h"
#include "player/input/InputBindings.h"

namespace {

// Strength and direction in one factor: a sensitivity of 2 gives 2, or -2 when inverted.
float Sensitivity(bool inverted) { return InputSettings::lookSensitivity * (inverted ? -1.0f : 1.0f); }

// A click made with the cursor free over a widget is the widget's, not the world's.
bool ClickOnUi() {
    // A captured cursor points at no widget, so its clicks belong to the world.
    if (Cursor::lockState() == CursorLockMode::Locked) return false;
    const bool clicked = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2);
    return clicked && Input::IsPointerOverUI();
}

}  // namespace

void SmartInputManager::Awake() {
    InputBindings::EnsureDefaults();
    controller_ = GetComponent<FirstPersonController>();
    CompleteSceneInput();
    // Handlers look their targets up when they run: the build controller is assigned after this.
    auto bind = [this](std::string_view name, InputActionDelegate fn) {
        bindings_.push_back(InputSettings::BindAction(name, ActionEvent::Down, std::move(fn)));
    };
    for (std::string_view name : {actions.jump, actions.crouch, actions.place, actions.delete_, actions.change,
                                  actions.changeReverse})
        bind(name, [this, name] { CallAction(name); });
    // A standalone click on a widget must not capture the cursor the player is using; touch skips
    // that test.
    bind(actions.blockCursor, [this] {
        if (inputType == InputType::Touch || !ClickOnUi()) BlockCursor();
    });
    bind(actions.unblockCursor, [this] { UnblockCursor(); });
}

// Leaves one touch layer at most: the first found is kept, the rest are destroyed, and the
// template is copied only if there was none.
void SmartInputManager::CompleteSceneInput() {
    std::vector<TouchControlsLayer*> layers = GameObject::FindObjectsOfType<TouchControlsLayer>(true);
    for (size_t i = 1; i < layers.size(); ++i) DestroyImmediate(layers[i]->gameObject());
    if (layers.empty()) {
        if (GameObject* prototype = touchUIElements.get()) {
            GameObject* layer = Instantiate(prototype);
            layer->SetActive(true);
        } else {
            Debug::LogError("Error: UI Prefab is not setup.");
        }
    }
    if (!EventSystem::current()) {
        GameObject* obj = GameObject::Create(std::string(EventSystem::kObjectName));
        obj->AddComponent<EventSystem>();
        obj->AddComponent<StandaloneInputModule>();
    }
}

void SmartInputManager::Start() {
    // The package's game settings: every volume at full (0 dB) where the mixer has the group.
    AudioMixer& mixer = AudioMixer::main();
    for (std::string_view v : {"MasterVolume", "MusicVolume", "EffectsVolume", "VoiceVolume"}) mixer.SetFloat(v, 0.0f);
}

// The three ticks test different values of updateType, so at most one of them reads. OFF matches
// none, and then Read runs only when called from outside.
void SmartInputManager::Update() {
    if (updateType == UpdateType::PerFrame) Read();
}
void SmartInputManager::LateUpdate() {
    if (updateType == UpdateType::LatePerFrame) Read();
}
void SmartInputManager::FixedUpdate() {
    if (updateType == UpdateType::PerPhysicsStep) Read();
}

void SmartInputManager::Read() {
    // The stored values stay as last read during a pause, so code that polls them has to look at
    // gameIsPaused() as well.
    if (gameIsPaused_) return;
    if (inputType == InputType::Touch) TouchRead();
    else StandaloneRead();
}

void SmartInputManager::StandaloneRead() {
    InputSettings::Process();
    // Applied on each read, which is why BlockCursor only sets the flag: the lock follows at the
    // next standalone read, once the level is more than 0.1 s old.
    if (cursorBlocked_ && Time::timeSinceLevelLoad() > 0.1f) {
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
    }
    isRunning_ = InputSettings::GetAction(actions.run, ActionEvent::Press);
    moveX_ = InputSettings::GetAxis(axes.moveX);
    moveY_ = InputSettings::GetAxis(axes.moveY);
    // The mouse turns the view only while it is captured: a free cursor is moving over the widgets.
    const bool captured = Cursor::lockState() == CursorLockMode::Locked;
    lookX_ = captured ? InputSettings::GetAxis(axes.lookX) * Sensitivity(InputSettings::invertLookX) : 0.0f;
    lookY_ = captured ? InputSettings::GetAxis(axes.lookY) * Sensitivity(InputSettings::invertLookY) : 0.0f;
}

void SmartInputManager::TouchRead() {
    FirstPersonController* fpc = controller_.get();
    // These two keys are fixed and go straight to the controller, past the named bindings.
    if (fpc && Input::GetKeyDown(KeyCode::Space)) fpc->OnJumpInput();
    if (fpc && Input::GetKeyDown(KeyCode::C)) fpc->ToggleCrouch();
    isRunning_ = Input::GetKey(KeyCode::LeftShift) ||
                 (TouchControls::Exists(actions.run) && TouchControls::GetButton(actions.run, ActionEvent::Press));
    for (std::string_view name :
         {actions.jump, actions.crouch, actions.place, actions.change, actions.changeReverse, actions.delete_}) {
        if (TouchControls::Exists(name) && TouchControls::GetButton(name, ActionEvent::Down)) CallAction(name);
    }
    // A hidden joystick or touchpad reads zero: the last axes would carry the player on.
    if (TouchControls::Exists(axes.moveJoystick)) {
        const Vector2 stick = TouchControls::GetAxes(axes.moveJoystick);
        // Stick and keys add up, and the clamp keeps the sum in range: 0.7 + 1 becomes 1.
        moveX_ = Mathf::Clamp(stick.x + InputSettings::GetAxis(axes.moveX), -1.0f, 1.0f);
        // Running means full speed ahead, so the stick's forward part is ignored; sideways still
        // counts.
        moveY_ = isRunning_ ? 1.0f : Mathf::Clamp(stick.y + InputSettings::GetAxis(axes.moveY), -1.0f, 1.0f);
    } else {
        moveX_ = moveY_ = 0.0f;
    }
    if (TouchControls::Exists(axes.lookTouchpad)) {
        const Vector2 pad = TouchControls::GetAxes(axes.lookTouchpad);
        lookX_ = pad.x * Sensitivity(InputSettings::invertLookX);
        lookY_ = pad.y * Sensitivity(InputSettings::invertLookY);
    } else {
        lookX_ = lookY_ = 0.0f;
    }
}

// Jump and crouch are matched before the build controller is tested, so they work without one; a
// name that matches nothing is ignored.
void SmartInputManager::CallAction(std::string_view name) {
    FirstPersonController* fpc = controller_.get();
    BuildController* build = m_BuildController.get();
    if (name == actions.jump) {
        if (fpc) fpc->OnJumpInput();
    } else if (name == actions.crouch) {
        if (fpc) fpc->ToggleCrouch();
    } else if (!build) {
        return;
    } else if (name == actions.place) {
        // A standalone click that lands on a widget must not also build in the world behind it.
        if (inputType == InputType::Standalone && ClickOnUi()) return;
        build->Place();
    } else if (name == actions.delete_) {
        build->Delete();
    } else if (name == actions.change) {
        build->Change();
    } else if (name == actions.changeReverse) {
        build->ChangeReverse();
    }
}

// A toggle: a second call resumes and shows the touch controls again.
void SmartInputManager::Pause() {
    gameIsPaused_ = !gameIsPaused_;
    TouchControls::ShowAll(!gameIsPaused_);
}

void SmartInputManager::PlayerDie() {
    if (FirstPersonController* fpc = controller_.get()) fpc->DisableController();
    TouchControls::ShowAll(false);
}

void SmartInputManager::UnblockCursor() {
    // If the flag stayed set, the next standalone read would lock the cursor again.
    cursorBlocked_ = false;
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
}
