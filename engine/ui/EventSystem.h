#pragma once
#include <string_view>

#include "engine/scene/Behaviour.h"

// The scene's UI event system, kept on an object named "EventSystem" beside its input module.
// Pointer routing itself is UiEvents'; these mark that the scene has it.
class EventSystem final : public Behaviour {
public:
    static constexpr std::string_view kObjectName = "EventSystem";
    // The live event system of the scene, found by its object's name; nullptr when none.
    static EventSystem* current();
};

// The standalone (keyboard, mouse and touch) input module of an event system.
class StandaloneInputModule final : public Behaviour {};
