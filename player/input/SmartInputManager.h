#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/input/Actions.h"
#include "core/input/Axes.h"
#include "engine/input/ActionEvent.h"
#include "engine/input/InputSettings.h"
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BuildController;
class FirstPersonController;

enum class UpdateType { PerFrame = 0, LatePerFrame = 1, PerPhysicsStep = 2, OFF = 3 };
enum class InputType { Standalone = 0, Touch = 1 };

using InputActionDelegate = std::function<void()>;

// Turns keys, mouse and the on-screen touch controls into the character's move, look and run
// values and fires the player's and the build controller's named actions. Standalone reads the
// bindings (InputSettings); touch reads the touch-controls kit plus a few keys.
class SmartInputManager final : public Behaviour {
public:
    SmartInputManager() = default;
    SmartInputManager(const SmartInputManager&) = delete;  // holds its action bindings

    UpdateType updateType = UpdateType::PerFrame;
    InputType inputType = InputType::Standalone;
    Ref<GameObject> touchUIElements;  // template of the touch-controls layer made when the scene has none
    ::Axes axes;
    ::Actions actions;
    Ref<BuildController> m_BuildController;

    float MoveX() const { return moveX_; }
    float MoveY() const { return moveY_; }
    float LookX() const { return lookX_; }
    float LookY() const { return lookY_; }
    bool IsRunning() const { return isRunning_; }
    bool gameIsPaused() const { return gameIsPaused_; }
    bool cursorBlocked() const { return cursorBlocked_; }

    void Pause();
    void PlayerDie();
    void BlockCursor() { cursorBlocked_ = true; }
    void UnblockCursor();

    // The bindings' named actions and axes (logged and false / 0 for a name they lack).
    static bool GetAction(std::string_view name, ActionEvent event) { return InputSettings::GetAction(name, event); }
    static bool GetActionByAxis(std::string_view axis, ActionEvent event) {
        return InputSettings::GetActionByAxis(axis, event);
    }
    static float GetAxis(std::string_view axis) { return InputSettings::GetAxis(axis); }
    [[nodiscard]] static CallbackToken BindAction(std::string_view name, ActionEvent event, InputActionDelegate fn) {
        return InputSettings::BindAction(name, event, std::move(fn));
    }
    static void UnbindAction(std::string_view name, ActionEvent event) { InputSettings::UnbindAction(name, event); }
    [[nodiscard]] static CallbackToken BindActionByAxis(std::string_view axis, ActionEvent event, InputActionDelegate fn) {
        return InputSettings::BindActionByAxis(axis, event, std::move(fn));
    }
    static void UnbindActionByAxis(std::string_view axis, ActionEvent event) {
        InputSettings::UnbindActionByAxis(axis, event);
    }
    [[nodiscard]] static CallbackToken BindAxis(std::string_view axis, std::function<void(float)> fn) {
        return InputSettings::BindAxis(axis, std::move(fn));
    }
    static void UnbindAxis(std::string_view axis) { InputSettings::UnbindAxis(axis); }

    // One read of the chosen mode (the tick of updateType calls it).
    void Read();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void CompleteSceneInput();
    void StandaloneRead();
    void TouchRead();
    void CallAction(std::string_view name);

    Ref<FirstPersonController> controller_;
    float moveX_ = 0, moveY_ = 0, lookX_ = 0, lookY_ = 0;
    bool isRunning_ = false;
    bool gameIsPaused_ = false;
    bool cursorBlocked_ = true;
    std::vector<CallbackToken> bindings_;
};
