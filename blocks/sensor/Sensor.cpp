/*
 * Polls a ray on each physics step and turns what it sees into an on/off output. FixedUpdate calls
 * Sense, which asks Detects, works out the next state for the current mode and, only on a change,
 * calls SetIsOn and raises the event. SetIsOn drives lamp, sound and sender but raises no event
 * itself, so a state can be applied through it without being announced.
 */
#include "blocks/sensor/Sensor.h"

#include "core/records/extras/SensorExtra.h"

#include "blocks/detail/ItemRay.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/SignalSender.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Sensor::SetIsOn(bool value) {
    isOn_ = value;
    if (MeshRenderer* lamp = Lamp.get()) {
        // A missing material leaves the lamp's current look in place.
        if (const auto& look = value ? LampOn : LampOff) lamp->SetSharedMaterial(look);
    }
    ::SignalSender* sender = SignalSender.get();
    // The sound depends on the sender's old state, so this has to run before the sender is updated
    // below; otherwise the two would match and nothing would play. Without a sender, each call
    // plays the clip.
    if (::AudioSource* audio = AudioSource.get(); audio && (!sender || sender->IsOn() != value)) {
        if (const auto& clip = value ? OnSound : OffSound) audio->PlayOneShot(clip);
    }
    if (sender) sender->SetIsOn(value);
}

bool Sensor::Detects() const {
    const Transform* ray = Ray.get();
    if (ray == nullptr) return false;
    // RayLength counts half units: 3 gives a ray of 1.5. The sensor's own item is handed over so
    // that the ray can pass it.
    return detail::RaycastPastItem(ray->position(), ray->up(), static_cast<float>(RayLength) * 0.5f,
                                   RaycastLayerMask, MultiBlock.get())
        .has_value();
}

void Sensor::Sense() {
    const ::MultiBlock* item = MultiBlock.get();
    // A sensor without an item, a root or an OnlinePlayRoot counts as local and senses normally.
    if (const ::Root* root = item ? item->Root.get() : nullptr)
        if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get(); online && !online->IsMine()) return;
    const bool hit = Detects();
    bool next = hit;
    if (SwitchMode) {
        // Only the step where a detection begins flips the output. Starting off, the hits no, yes,
        // yes, no, yes give off, on, on, on, off.
        next = hit && !lastDetection_ ? !isOn_ : isOn_;
        lastDetection_ = hit;
    }
    // Without this return, lamp, sender and event would be triggered on every physics step.
    if (next == isOn_) return;
    SetIsOn(next);
    ValueSetEventArgs args;
    args.IsOn = next;
    if (item) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("SensorValueSet", args);
}

void Sensor::FixedUpdate() { Sense(); }

std::string Sensor::GetExtraJson() const {
    return SensorExtra{.SwitchMode = SwitchMode, .RayLength = RayLength}.ToJson();
}
