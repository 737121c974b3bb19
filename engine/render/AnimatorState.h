#pragma once
#include <string>
#include <vector>

// A named event at a point of a state's timeline (normalisedTime 0..1).
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string name;
};

// A state of an Animator's controller. There is no real animation: a state with a length has a
// timeline that runs (and fires its events) while it is current; at its end it loops, moves to
// `next`, or holds on its last moment.
struct AnimatorState {
    std::string name;
    float length = 0.0f;  // seconds; 0: no timeline (events never fire by themselves)
    bool loop = false;
    std::string next;     // state entered at the end of a non-looping timeline; "" = stay
    std::vector<AnimationEvent> events;
};

// Enters `to` when `trigger` is set and the current state is `from` ("" = any state); the trigger
// is consumed (reset) by the transition.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
};
