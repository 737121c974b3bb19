#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

class Component;
class GameObject;
class Sprite;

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
    ShieldEffect,  // a shield's bubble
    Count
};

struct BuildDeviceHooks {
    static inline std::function<Component*(GameObject&, BuildDevice)> Find;  // the device on that object
    static inline std::function<bool(const Component&)> IsOn;               // a switch's state
    static inline std::function<void(Component&, bool)> SetIsOn;            // a switch or push button
    // The mod block registry knows the mod of this UUID (installed). Empty: no mod is known.
    static inline std::function<bool(std::string_view uuid)> IsModKnown;
    static inline std::function<Component*(Component&)> FirstBase;          // a second base's suspension
    // A shield's bubble shows a hit at a world point with a strength (1: a full hit).
    static inline std::function<void(Component& bubble, const Vector3& point, float strength)> ShowShieldHit;

    // A scripted mod block's own button as its script last set it; none for a block without script.
    struct ModButtonState {
        bool Enabled = false;
        std::string Text;
        std::shared_ptr<Sprite> Icon;  // null: the default icon
    };
    static inline std::function<std::optional<ModButtonState>(Component& modBlock)> ModButton;
    enum class ModButtonAction { Down, Up, Click };
    static inline std::function<void(Component& modBlock, ModButtonAction action)> PressModButton;

    static Component* FindOn(GameObject* go, BuildDevice device) { return go && Find ? Find(*go, device) : nullptr; }
};
