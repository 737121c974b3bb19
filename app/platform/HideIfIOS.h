#pragma once

#include "engine/scene/Behaviour.h"

// A platform marker that does nothing in this build: its object keeps the state the scene gives it.
class HideIfIOS final : public Behaviour {};
