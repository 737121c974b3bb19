#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

// The hand that shows the player what to do: which clip plays ("TapButton", "MoveJoystick",
// "RotateLookTouchPad", "MoveSlider"), or none. The panel draws it from the clip.
class TutorialHand final : public Behaviour {
public:
    void Play(std::string clip) { clip_ = std::move(clip); }
    void Stop() { clip_.clear(); }
    const std::string& clip() const { return clip_; }

private:
    std::string clip_;
};
