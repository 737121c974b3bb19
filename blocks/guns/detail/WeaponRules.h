#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Behaviour;
class Component;
class GameObject;
class MultiBlock;
class Root;
class Transform;

namespace detail {

// The item and Root a device sits on (either may be null).
MultiBlock* ItemOf(const Component& device);
Root* RootOf(const Component& device);

// Online, only the owner of an assembly fires its guns; offline every gun fires.
bool OwnsAssembly(const Component& device);

// Lights a gun's muzzle flash and puts it out `seconds` later on a routine of the gun; an inactive
// gun runs no routine (its OnDisable keeps the flash out).
void FlashMuzzle(Behaviour& gun, const Ref<GameObject>& flash, float seconds);

// Pushes the device's assembly back with `force` at `at` (nothing without a body).
void Recoil(const Component& device, const Vector3& force, const Vector3& at);

// A switch hit: toggled and "SwitchValueSet" raised. False (logged) when the item has no Switcher.
bool ToggleSwitch(MultiBlock& item);
// A push button hit: pressed for 0.2 s on a routine of the item ("ButtonValueSet" on both edges).
// False (logged) when the item has no PushButton.
bool PressButton(MultiBlock& item);

}  // namespace detail
