#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class DriverSeat;
class PassengerSeat;
class Transform;

// What a seat asks of the local player's driving and view, which live layers above the model. The
// composition root installs them; empty means no local player (a seat is then only marked busy).
struct SeatHooks {
    // Taking a seat, before "EnterSeat": a driver seat binds the car controller, a passenger seat
    // takes the view switcher; both enter the vehicle view.
    static inline std::function<void(DriverSeat&)> BindDriver;
    static inline std::function<void(PassengerSeat&)> BindPassenger;
    // After "EnterSeat": the local player's model sits in the seat (with hands and feet on the
    // driver's grips when `driver`).
    static inline std::function<void(Transform& seat, DriverSeat* driver)> SeatLocalModel;
    // A seat is going: when the local player drives or sits in it, back to walking with nothing
    // announced (a driver's car controller also stops its devices); true when it did so.
    static inline std::function<bool(DriverSeat&)> DrivenSeatDestroyed;
    static inline std::function<bool(PassengerSeat&)> SatSeatDestroyed;
    // The remote actor in the seat of that item GUID, if any.
    static inline std::function<std::optional<int32_t>(std::string_view seatGuid)> IsAnybodyInSeat;
};
