#include "player/world/Rotate.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void Rotate::Update() {
    // The world up direction's components read in the object's own frame: upright, its own y.
    transform()->Rotate(transform()->up(), 2.0f * Time::deltaTime(), Space::Self);
}
