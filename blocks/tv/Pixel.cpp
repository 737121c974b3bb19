/*
 * Registers the pixel with its signal receiver and shows the received state as one of two material
 * colours.
 */
#include "blocks/tv/Pixel.h"

#include "core/connections/MultiSignalReceiver.h"
#include "engine/render/MeshRenderer.h"

void Pixel::Awake() {
    // An Init that ran before Awake is not repeated, so the pixel is not registered again here.
    if (!initialized_) Init();
}

void Pixel::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void Pixel::SetIsOn(bool on) {
    if (::MeshRenderer* r = MeshRenderer.get())
        if (auto m = r->material()) m->SetColor(on ? OnColor : OffColor);
    isOn_ = on;
}
