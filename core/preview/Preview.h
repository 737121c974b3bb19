#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;

// On a placement ghost: counts the trigger overlaps with anything but the ground and tints the ghost
// while it overlaps. Tools place only while the ghost is shown and not collided.
class Preview : public Behaviour {
public:
    std::vector<Ref<MeshRenderer>> Renderers;
    Color DefaultColor{0, 1, 0, 0.4f};
    Color CollidedColor{1, 0, 0, 0.4f};
    bool IsCollided = false;
    int32_t collidedCount = 0;
    Ref<Transform> Models;

    // The main colour of every material of every renderer.
    void SetColor(const Color& color);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;
};
