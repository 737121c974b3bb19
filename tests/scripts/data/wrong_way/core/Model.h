#pragma once

#include "engine/scene/Behaviour.h"
#include "tutorial/TutorialManager.h"
#include "app/services/Localization.h"
