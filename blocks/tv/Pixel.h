#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;
class MultiSignalReceiver;

// A lamp cell showing OnColor or OffColor by its signal; every value is applied.
class Pixel final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<::MeshRenderer> MeshRenderer;
    Color OffColor = Color::black;
    Color OnColor = Color::white;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void Init();
    bool initialized() const { return initialized_; }

    void Awake() override;

private:
    bool isOn_ = false;
    bool initialized_ = false;
};
