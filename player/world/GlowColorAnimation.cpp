/*
 * Blends colorA and colorB by a weight taken straight from the clock, so no phase is kept between
 * frames.
 */
#include "player/world/GlowColorAnimation.h"

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"

void GlowColorAnimation::Update() {
    if (!glowMaterial) return;
    const float p = Mathf::PingPong(Time::time() * speed, 1.0f);
    glowMaterial->SetColor("_GlowColorMult", Color::Lerp(colorA, colorB, p));
}
