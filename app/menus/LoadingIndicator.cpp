/*
 * Scales the turn by the frame time, keeping the spin independent of the frame rate.
 */
#include "app/menus/LoadingIndicator.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void LoadingIndicator::Update() { transform()->Rotate(0, 0, Speed * Time::deltaTime()); }
