#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

// The sky of a world scene: the colour cameras clear to while the world is open. Cameras that draw
// into a texture (security cameras, pictures) keep their own background.
class WorldSky final : public Behaviour {
public:
    Color SkyColor{0.5f, 0.7f, 0.95f, 1};

    void LateUpdate() override;
};
