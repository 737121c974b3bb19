/*
 * Builds the control panel for the seat just taken and handles its input until the exit. Init
 * shows or hides the driver controls and rebuilds the device buttons; switches answer through
 * click listeners, push buttons through touch controls looked up by name. The camera toggle moves
 * one camera between free following and the seat's anchor, and CurrentCameraMode decides which of
 * the two Look turns. An exit goes through the driver's controller first, if it has a seat, and
 * then leaves the vehicle view.
 */
#include "player/driving/CarUI.h"

#include <string>

#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/Text.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "player/PlayerLayers.h"
#include "player/SeatController.h"
#include "player/cameras/SmoothFollow.h"
#include "player/driving/ButtonCarUIButton.h"
#include "player/driving/CarController.h"
#include "player/driving/SwitcherCarUIButton.h"

namespace {
Ref<CarUI>& InstanceRef() {
    static Ref<CarUI> instance;
    return instance;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}

// The mask takes the device colour and keeps its own alpha.
void Tint(Image* mask, const Color& device) {
    if (!mask) return;
    mask->SetColor(Color(device.r, device.g, device.b, mask->color().a));
}

// A copy of the template under `parent`, or a bare object when there is no template; inactive, so
// that its touch control registers under the name given before it is shown.
GameObject* MakeButton(GameObject* templ, Transform* parent) {
    GameObject* go = templ ? Instantiate(templ, parent) : GameObject::Create("PanelButton", parent);
    go->SetActive(false);
    return go;
}

// The panel button says which device it works: its kind and number on the seat.
void Caption(GameObject& button, const std::string& text) {
    if (Text* caption = button.GetComponentInChildren<Text>(true)) caption->SetText(text);
}

// Uses the component the template carries or adds a missing one, so even the bare object from
// MakeButton gets the components it needs.
template <class T>
T* Ensure(GameObject& go) {
    if (T* t = go.GetComponent<T>()) return t;
    return go.AddComponent<T>();
}
}  // namespace

CarUI* CarUI::Instance() { return InstanceRef().get(); }
void CarUI::Awake() { InstanceRef() = this; }
void CarUI::OnDestroy() {
    // Leaves the slot alone if a newer panel has taken it.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

// A driver's panel shows the driving controls; the passenger overload hides them and otherwise
// builds the same panel.
void CarUI::Init(DriverSeat& seat, SmoothFollow* follow) {
    for (const Ref<GameObject>& control : DriverButtons) Show(control, true);
    BuildPanel(seat.FirstPersonCamera.get(), follow, seat.Buttons);
}

void CarUI::Init(PassengerSeat& seat, SmoothFollow* follow) {
    for (const Ref<GameObject>& control : DriverButtons) Show(control, false);
    BuildPanel(seat.FirstPersonCamera.get(), follow, seat.Buttons);
}

// The camera references are stored before the root is checked, so the camera toggle and zoom work
// even without a place for device buttons.
void CarUI::BuildPanel(Transform* anchor, SmoothFollow* follow, const std::vector<Ref<GameObject>>& buttons) {
    FirstPersonCamera = anchor;
    CameraController = follow;
    Show(ZoomButtons, true);
    Transform* root = ButtonsRoot.get();
    if (!root) return;
    // Backwards, because each immediate removal shifts the children after it. It must be
    // immediate: the search for touch controls at the end would otherwise still find the old
    // buttons.
    for (int i = root->childCount() - 1; i >= 0; --i) DestroyImmediate(root->GetChild(i)->gameObject());

    int n = 0;
    for (const Ref<GameObject>& entry : buttons) {
        ++n;  // counts every entry, switches too: it equals the device's Index
        GameObject* device = entry.get();
        // A deleted device leaves a gap in the numbers: a push button, a deleted entry and a
        // switch give "PushButton1" and "SwitchButton3".
        if (!device) continue;
        if (Switcher* sw = device->GetComponent<Switcher>()) {
            GameObject* go = MakeButton(SwitchButtonTemplate.get(), root);
            go->SetName("SwitchButton" + std::to_string(n));
            Caption(*go, "Switch " + std::to_string(n));
            auto* panelButton = Ensure<SwitcherCarUIButton>(*go);
            panelButton->Switcher = sw;
            Tint(panelButton->Mask.get(), sw->GetColor());
            // Needs the Switcher assigned above; without this call the new button would not show
            // the device's present state until the first click.
            panelButton->RefreshStatus();
            Button* click = Ensure<Button>(*go);
            // The listener holds a Ref instead of a raw pointer, so a click that arrives after the
            // panel button is gone does nothing.
            Ref<SwitcherCarUIButton> target(panelButton);
            click->onClick.AddListener([target] {
                if (SwitcherCarUIButton* b = target.get()) b->OnButtonClicked();
            });
            go->SetActive(true);
        } else if (PushButton* push = device->GetComponent<PushButton>()) {
            GameObject* go = MakeButton(PushButtonTemplate.get(), root);
            // ButtonCarUIButton polls its touch control by this name, so the number is what keeps
            // two push buttons apart.
            go->SetName("PushButton" + std::to_string(n));
            Caption(*go, "Button " + std::to_string(n));
            auto* control = Ensure<TouchControl>(*go);
            control->kind = TouchControl::Kind::Button;
            auto* panelButton = Ensure<ButtonCarUIButton>(*go);
            panelButton->Button = push;
            Tint(panelButton->Mask.get(), push->GetColor());
            go->SetActive(true);
        }
    }
    // The new buttons answer from now on.
    for (TouchControl* control : root->GetComponentsInChildren<TouchControl>(false)) TouchControls::Register(*control);
}

// Toggles between the two camera modes. The follow script, its camera and the anchor may each be
// missing; the steps that need them are then skipped, but the mode still changes.
void CarUI::OnCameraClicked() {
    SmoothFollow* follow = CameraController.get();
    Transform* anchor = FirstPersonCamera.get();
    Transform* camera = follow ? follow->transform() : nullptr;
    Camera* view = follow ? follow->GetComponent<Camera>() : nullptr;
    const int playerBit = LayerMask::GetMask(PlayerLayers::Player);  // 0 while the layer is unnamed
    if (CurrentCameraMode == CarCameraMode::SmoothFollow) {
        if (anchor) {
            // Clears only the yaw, so first person starts facing the seat's forward direction
            // while pitch and roll stay.
            const Vector3 e = anchor->localEulerAngles();
            anchor->SetLocalEulerAngles({e.x, 0, e.z});
        }
        Show(ZoomButtons, false);
        if (follow) follow->SetEnabled(false);
        if (camera && anchor) {
            // The camera becomes a child of the anchor with no offset of its own, so turning the
            // anchor in Look turns the view.
            camera->SetParent(anchor, false);
            camera->SetLocalRotation(Quaternion::identity);
            camera->SetLocalPosition(Vector3::zero);
        }
        // Hides the whole player layer from this camera in first person; the other branch sets the
        // same bit again. With a playerBit of 0 neither changes the mask.
        if (view) view->cullingMask &= ~playerBit;
        CurrentCameraMode = CarCameraMode::FirstPerson;
    } else {
        Show(ZoomButtons, true);
        if (follow) follow->SetEnabled(true);
        // Detaches with the world pose kept, so following starts from where the camera was and the
        // view does not jump.
        if (camera) camera->SetParent(nullptr, true);
        if (view) view->cullingMask |= playerBit;
        CurrentCameraMode = CarCameraMode::SmoothFollow;
    }
}

// A smaller multiplier is closer. The clamp holds the lower end: from 1.05 one step gives 1.0, not
// 0.95.
void CarUI::OnZoomInClicked() {
    if (SmoothFollow* follow = CameraController.get())
        follow->ZoomMultiplierSmooth = std::max(follow->ZoomMultiplierSmooth - kZoomStep, kMinZoom);
}

void CarUI::OnZoomOutClicked() {
    if (SmoothFollow* follow = CameraController.get())
        follow->ZoomMultiplierSmooth = std::min(follow->ZoomMultiplierSmooth + kZoomStep, kMaxZoom);
}

void CarUI::ExitCar() {
    if (SeatController* seats = SeatController::Instance()) seats->LeaveVehicleView(true);
    EventBus::DispatchEvent("LeavePassSeat");
}

// Treats h and v as rates per second. While following, h turns the camera and v changes its
// height: with dt 0.02, h of 50 turns it by 1 degree and v of 40 lowers it by 0.2. In first person
// both turn the anchor, and the pitch is limited.
void CarUI::Look(float h, float v, float dt) {
    if (CurrentCameraMode == CarCameraMode::SmoothFollow) {
        SmoothFollow* follow = CameraController.get();
        if (!follow) return;
        if (h != 0 && v != 0) follow->LastTouchTime = Time::time();
        Transform* camera = follow->transform();
        const Vector3 e = camera->localEulerAngles();
        camera->SetLocalEulerAngles({e.x, e.y + h * dt, e.z});
        camera->SetPosition(camera->position() - Vector3::up * (v * 0.25f * dt));
        return;
    }
    Transform* anchor = FirstPersonCamera.get();
    if (!anchor) return;
    const Vector3 e = anchor->localEulerAngles();
    // Wrapping keeps the pitch in [0, 360), where looking up is just below 360: pitch 5 with v *
    // dt of 15 gives -10, wrapped to 350. The allowed pitches are therefore 0 to 60 and 300 to
    // 360, and a value between them is moved to a limit: 70 becomes 60 and 290 becomes 300.
    float pitch = Mathf::Repeat(Mathf::Repeat(e.x, 360.0f) - v * dt, 360.0f);
    if (pitch > kPitchDown && pitch < 90.0f) pitch = kPitchDown;
    else if (pitch >= 90.0f && pitch < kPitchUp) pitch = kPitchUp;
    anchor->SetLocalEulerAngles({pitch, e.y + h * dt, e.z});
}

void CarUI::Update() {
    if (TouchControls::Exists("Car Touchpad")) {
        // Scales the axes to the rates Look expects: 0.5 on the pad becomes 50 degrees per second
        // of yaw.
        const Vector2 axes = TouchControls::GetAxes("Car Touchpad") * 100.0f;
        Look(axes.x, axes.y, Time::deltaTime());
    }
    if (TouchControls::GetButton("CarExit", ActionEvent::Down) || Input::GetKeyDown(KeyCode::Q)) {
        // The driver's exit of this frame may not have run yet (or will not, once its object hides).
        if (CarController* car = CarController::Instance(); car && car->DriverSeat) car->ExitFromControls();
        // Drivers and passengers both leave the view here; for a driver the seat link is already
        // cut and the devices are stopped.
        ExitCar();
    }
}
