#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DriverSeat;
class PassengerSeat;
class SeatController;
class SmoothFollow;

// The control panel of a seat: a button per wired push button or switch, the camera toggle between
// the following camera and the seat's first-person view, zoom, the camera touch pad and the exit.
class CarUI : public Behaviour {
public:
    enum class CarCameraMode : int32_t { SmoothFollow = 0, FirstPerson = 1 };

    static constexpr float kZoomStep = 0.1f;
    static constexpr float kMinZoom = 1.0f, kMaxZoom = 3.0f;
    static constexpr float kPitchDown = 60.0f, kPitchUp = 300.0f;  // local Euler pitch in [0, 360)

    static CarUI* Instance();

    Ref<Transform> FirstPersonCamera;
    Ref<Transform> ButtonsRoot;
    Ref<GameObject> SwitchButtonTemplate;  // carries SwitcherCarUIButton and a Button
    Ref<GameObject> PushButtonTemplate;    // carries ButtonCarUIButton and a TouchControl
    Ref<SmoothFollow> CameraController;
    Ref<GameObject> ZoomButtons;
    std::vector<Ref<GameObject>> DriverButtons;
    Ref<SeatController> CamerasManager;
    CarCameraMode CurrentCameraMode = CarCameraMode::SmoothFollow;

    void Init(DriverSeat& seat, SmoothFollow* follow);
    void Init(PassengerSeat& seat, SmoothFollow* follow);

    void OnCameraClicked();
    void OnZoomInClicked();
    void OnZoomOutClicked();

    // Leaves the vehicle view with "LeaveSeat", then "LeavePassSeat".
    static void ExitCar();

    // The touch pad's turn of this frame (axes already scaled by 100).
    void Look(float h, float v, float dt);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void BuildPanel(Transform* anchor, SmoothFollow* follow, const std::vector<Ref<GameObject>>& buttons);
};
