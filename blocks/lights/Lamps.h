#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class MultiSignalReceiver;
class Transform;

// One glowing element of a strobe bar. Elements that glow alike share one material.
class StrobeLight final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<::MeshRenderer> MeshRenderer;
    Color OffEmission = Color::black;
    Color OnEmission = Color::white;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetEmissionColor(const Color& color);
    void Init();
    bool initialized() const { return initialized_; }
    void Awake() override;

private:
    bool isOn_ = false;
    bool initialized_ = false;
};

// A head lamp: its light object shines while the input is on. Its colour is stored only.
class HeadLamp final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<GameObject> Light;
    Ref<::MeshRenderer> MeshRenderer;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    const ::Color& Color() const { return color_; }
    void SetColor(const ::Color& color) { color_ = color; }
    void Init();
    bool initialized() const { return initialized_; }
    void Awake() override;

private:
    ::Color color_ = ::Color::white;
    bool isOn_ = false;
    bool initialized_ = false;
};

// A rotating beacon: while on, its lights shine and the rotor turns about the beacon's up axis.
class Beacon final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    float RotationSpeed = 300;  // degrees a second
    Ref<Transform> Rotor;
    std::vector<Ref<GameObject>> Lights;  // each with a Light and a LightBeam

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void Init();
    bool initialized() const { return initialized_; }
    void Awake() override;
    void FixedUpdate() override;

private:
    bool isOn_ = false;
    bool initialized_ = false;
};

// A self-running strobe pattern for a bar of front strobes and two sides of six.
class StrobesFlashing final : public Behaviour {
public:
    std::vector<Ref<::MeshRenderer>> FrontStrobes, LeftStrobes, RightStrobes;
    float FrontDelay = 0.1f;
    float SideDelay = 0.2f;

    // The patterns (lit = white "_EmissionColor", dark = black).
    static void LightFirstThree(const std::vector<Ref<::MeshRenderer>>& strobes);
    static void LightFromFourth(const std::vector<Ref<::MeshRenderer>>& strobes);
    static void AllOff(const std::vector<Ref<::MeshRenderer>>& strobes);
    // AllOff, then start .. start + count - 1 (mod 6) lit. A side list shorter than six is logged and
    // left dark.
    static void LightRun(const std::vector<Ref<::MeshRenderer>>& strobes, int start, int count);

    void Start() override;
};
