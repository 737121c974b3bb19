#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DriverSeat;

// The local player's view switch between walking as the character and riding in a seat: it shows
// and hides the character, the on-foot interface, the car camera, the panel and the car controller.
class SeatController : public Behaviour {
public:
    enum class ViewMode : int32_t { Car = 0, Character = 1 };

    static SeatController* Instance();

    Ref<GameObject> Character;
    Ref<GameObject> CharacterUI;
    Ref<GameObject> CarCamera;              // carries SmoothFollow
    Ref<GameObject> CarPanel;               // carries CarUI
    Ref<GameObject> CarControllerObject;    // carries CarController
    ViewMode Mode = ViewMode::Character;
    Ref<Transform> Seat;                    // the seat in use

    void InitVehicleUi(Transform& seat);
    void LeaveVehicleView(bool announce);
    // The Root of the seat in use ejects its players: the view is left without announcing, and a
    // driven machine's devices stop as on the exit control.
    void EjectLocalPlayer();

    // The local player's model sits in the seat: at the driver's or the passenger's pose, the
    // animator's "Seat" on, and for a driver the hands and feet on the seat's targets.
    static void SeatLocalModel(Transform& seat, DriverSeat* driver);

    void Awake() override;
    void OnDestroy() override;
};
