#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/services/ItemType.h"

class GameObject;

// The templates of every item kind, registered with Resources under "Prefabs/Items/" + the kind's
// template name (and the bearing under "Prefabs/Items/BearingPrefab"). Prototypes are built on
// first Load, from ItemTemplateTable.
//
// What device hooks find in a template (child names, Transform::Find from the root):
// - the signal point: "Connection" (SignalSender and/or MultiSignalReceiver on it); the
//   controller's is "ControllerConnection", the strobes' "Strobe<i>/Connection<i>" (i = 1..7);
// - guns: "Muzzle" (forward = shot direction), "MuzzleEffect" (inactive);
// - jets: "ForceDir", "Nozzle" (the glowing renderer), "FlameEffect" (inactive);
// - hover engine: "ForcePoint" (up = ray direction), "BladeIdle", "BladeRotate" (inactive),
//   "SideLeft" / "SideRight" (second material scrolls);
// - switch: "Knob" (turned), "Body" (state renderer), "IndexText"; push button: "Knob" (moved, its
//   trigger is the press and emission-paint target), "Body", "IndexText";
// - sensor: "Ray" (up = ray direction), "Lamp"; logic gates and timer: "Body", "Label";
// - lamps: FlashLights "Body", "Light1", "Light2"; HeadLamp "Lens", "Light"; Beacon "Rotor" with
//   "Light1", "Light2"; strobes "Strobe1".."Strobe7"; Pixel "Cell";
// - TV "Screen"; camera "CameraLens"; sign "Board", "Text"; controller "Controller" (with a
//   MultiBlockProxy, the device's own object);
// - seats: "SitPoint", "Steering", "LeftHandTarget", "RightHandTarget", "LeftFootTarget",
//   "RightFootTarget"; suspension "SpringStart", "MiddleSpring"; second base "SpringEnd";
// - shield: "ShieldEffect" (inactive sphere, trigger on "Shield"); mod blocks "PlaceHolderCube";
// - bearing: "BearingBody" (Bearing, Paintable), "RotationIcon", "IndexText", "BearingConnection".
class ItemTemplates {
public:
    static constexpr std::string_view kItemsFolder = "Prefabs/Items/";
    static constexpr std::string_view kBearingPath = "Prefabs/Items/BearingPrefab";
    // One connection point of a mod item (Connection and marker mesh, no signal sides): the mod
    // block instantiates it per entry of its description and sets the point up itself.
    static constexpr std::string_view kModConnectionPath = "Prefabs/Items/Mods/ConnectionPointPrefab";

    // Adds a kind's device components to its template root (called once per prototype build,
    // after the cells, parts, paint surfaces and points exist). The device finds its parts by
    // their child names (Transform::Find).
    using DeviceFactory = std::function<void(GameObject& templateRoot)>;

    // Registers every template path that is not registered yet (and the item layers); calling it
    // again keeps the prototypes already built. Call again after Engine::Reset.
    static void RegisterAll();
    // Sets (or, with an empty function, clears) the device hook of a kind (Bearing included). When
    // the kind's path is registered it is registered anew, so the next Load builds with the hook.
    static void SetDeviceFactory(ItemType type, DeviceFactory factory);
    // "Prefabs/Items/<template name>", or empty for a kind without a template.
    static std::string PathOf(ItemType type);
};
