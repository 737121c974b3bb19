/*
 * Hands the four button states to CarDrive's device code every frame, for the seat that Init wired
 * up.
 */
#include "online/replication/OnlinePlayCarController.h"

#include "engine/scene/Time.h"

void OnlinePlayCarController::Init(::DriverSeat& seat) { WireTo(seat); }

void OnlinePlayCarController::OnExit() { StopDevices(); }

void OnlinePlayCarController::Drive(float dt) { DriveDevices(UpPressed, DownPressed, LeftPressed, RightPressed, dt); }

void OnlinePlayCarController::Update() { Drive(Time::deltaTime()); }
