/*
 * Turns injected state into per-frame button states by comparing this frame's held flag with the
 * last one's.
 */
#include "engine/ui/TouchControl.h"

#include "engine/ui/TouchControls.h"

bool TouchControl::Get(ActionEvent event) const {
    switch (event) {
        case ActionEvent::Down: return held_ && !wasHeld_;
        case ActionEvent::Press: return held_;
        case ActionEvent::Up: return !held_ && wasHeld_;
    }
    return false;
}

void TouchControl::BeginFrame() {
    // Has to come before held_ is overwritten, or Down and Up would never be seen.
    wasHeld_ = held_;
    held_ = pendingHeld_;
    axes_ = pendingAxes_;
}

void TouchControl::OnEnable() { TouchControls::Register(*this); }
void TouchControl::OnDisable() { TouchControls::Unregister(*this); }
