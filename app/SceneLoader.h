#pragma once
#include "engine/scene/Behaviour.h"

// A marker a scene may carry; it does nothing of its own.
class SceneLoader final : public Behaviour {};
