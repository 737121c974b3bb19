#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Suspension;

// The sprung second part of a suspension, on a Root of its own.
class SuspensionSecondBase final : public Behaviour {
public:
    Ref<Suspension> FirstBase;  // the suspension that made it
    Ref<Transform> SpringEnd;   // the spring's moving end
};
