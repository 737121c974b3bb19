#pragma once

#include <functional>
#include <string_view>

class Component;
class GameObject;

// The devices the build controller's look-at buttons act on. The devices live a layer above the
// model, so the composition root fills these lookups; empty means no devices are known.
enum class BuildDevice {
    GasEngine,
    JetEngine,
    Controller,
    Timer,
    Mortar,
    Switcher,
    PushButton,
    ModBlock,
    Sensor,
    HoverEngine,
    Suspension,
    SuspensionSecondBase,
    Shield,
    Sign,
    SpeechBlock,
    Count
};

struct BuildDeviceHooks {
    static inline std::function<Component*(GameObject&, BuildDevice)> Find;  // the device on that object
    static inline std::function<bool(const Component&)> IsOn;               // a switch's state
    static inline std::function<void(Component&, bool)> SetIsOn;            // a switch or push button
    // The mod block registry knows the mod of this UUID (installed). Empty: no mod is known.
    static inline std::function<bool(std::string_view uuid)> IsModKnown;
    static inline std::function<Component*(Component&)> FirstBase;          // a second base's suspension

    static Component* FindOn(GameObject* go, BuildDevice device) { return go && Find ? Find(*go, device) : nullptr; }
};
