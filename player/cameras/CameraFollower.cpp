/*
 * Circles the camera round lookPos while a timed sequence alters the light and the water. Each
 * Update applies the current phase, advances the orbit, and goes to the next phase once timer_
 * passes that phase's entry in kDurations. Phase -1 stops the effects, but the orbit goes on.
 */
#include "player/cameras/CameraFollower.h"

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

void AddVector(Material& m, const char* name, const Vector4& d) { m.SetVector(name, m.GetVector(name) + d); }

}  // namespace

void CameraFollower::Start() {
    if (Transform* w = water.get()) waterRenderer_ = w->gameObject()->GetComponent<Renderer>();
    if (Renderer* r = waterRenderer_.get()) {
        if (auto m = r->sharedMaterial()) {
            // This edits the shared material, so other renderers using it change too. Phase 14
            // later blends onwards from these two colours.
            m->SetColor("_Bright", Color(0.88235295f, 0, 0, 1));
            m->SetColor("_Dark", Color(0.7058824f, 0.039215688f, 0.039215688f, 1));
        }
    }
}

void CameraFollower::PhaseAction(float dt) {
    ::Light* l = light.get();
    Renderer* r = waterRenderer_.get();
    const std::shared_ptr<Material> m = r ? r->sharedMaterial() : nullptr;
    // Light, water and renderer may each be unset. A phase without its object changes nothing but
    // still takes its full time, so the later phases keep their place. Phase 0 has no case and is
    // a plain wait of 3 seconds.
    switch (phase_) {
        case 1: if (l) l->intensity += 0.2f * dt; break;
        case 2:
            if (l) {
                l->intensity -= 0.1f * dt;
                // Blending from the current colour closes 1% of the remaining gap per frame, so
                // the change is quick at first and then slows down.
                l->color = Color::Lerp(l->color, Color(1, 0.736f, 0.044f, 1), 0.01f);
            }
            break;
        case 3: if (l) l->color = Color::Lerp(l->color, Color(1.02f, 0, 0.044f, 1), 0.003f); break;
        case 4: if (l) l->color = Color::Lerp(l->color, Color(1.02f, 1.02f, 1.02f, 1), 0.03f); break;
        case 5:
        case 6:
            // Both phases last 2 seconds at 1 unit per second, so the water rises by about 2 and
            // sinks back to about where it was.
            if (Transform* w = water.get()) w->SetPosition(w->position() + Vector3(0, phase_ == 5 ? dt : -dt, 0));
            break;
        // Phases 7 to 12 form pairs that undo each other. Here _Strength loses about 0.2 in one
        // second and phase 8 gives it back.
        case 7: if (m) m->SetFloat("_Strength", m->GetFloat("_Strength") - 0.2f * dt); break;
        case 8: if (m) m->SetFloat("_Strength", m->GetFloat("_Strength") + 0.2f * dt); break;
        case 9: if (m) AddVector(*m, "_Range", {-0.05f * dt, 0, 0, 0}); break;
        case 10: if (m) AddVector(*m, "_Range", {0.05f * dt, 0, 0, 0}); break;
        case 11: if (m) AddVector(*m, "_Range", {0, 0, 0, 0.1f * dt}); break;
        case 12: if (m) AddVector(*m, "_Range", {0, 0, 0, -0.1f * dt}); break;
        case 13: if (m) AddVector(*m, "_Range", {0, -0.14f * dt, -0.25f * dt, 0}); break;
        case 14:
            if (l) l->intensity -= 0.05f * dt;
            if (m) {
                m->SetColor("_Bright", Color::Lerp(m->GetColor("_Bright"), Color(1, 1, 1, 1), 0.03f));
                m->SetColor("_Dark", Color::Lerp(m->GetColor("_Dark"), Color(0.8509804f, 1, 1, 1), 0.03f));
                Color s = m->GetColor("_Specular");
                s.a -= 0.05f * dt;
                m->SetColor("_Specular", s);
                AddVector(*m, "_Range", {0, -0.04f * dt, 0.15f * dt, 0});
            }
            break;
        case 15:
            if (m) {
                Color s = m->GetColor("_Specular");
                s.a += 0.05f * dt;
                m->SetColor("_Specular", s);
                AddVector(*m, "_Range", {0.03f * dt, 0.16f * dt, 0.12f * dt, 0});
            }
            break;
        // No case matches -1 and Update stops advancing it, so the sequence does not start over.
        case 16: phase_ = -1; break;
        default: break;
    }
}

void CameraFollower::Update() {
    const float dt = Time::deltaTime();
    PhaseAction(dt);
    timer_ += dt;
    angle += 3.0f * dt;
    Transform* cam = transform();
    if (const Transform* center = lookPos.get()) {
        // dir gives the starting heading, and angle turns it about the vertical. At 3 degrees per
        // second a full circle takes 120 seconds.
        const Quaternion rotation = Quaternion::AngleAxis(angle, Vector3::up) * Quaternion::LookRotation(dir);
        cam->SetPosition(center->position() + rotation * Vector3::forward * radius + Vector3(0, yOff, 0));
        cam->LookAt(center->position());
    }
    // The range tests must come before the lookup, since -1 is no valid index into kDurations.
    if (phase_ != -1 && phase_ < static_cast<int>(kDurations.size()) && timer_ > kDurations[phase_]) {
        timer_ = 0.0f;
        phase_ = (phase_ + 1) % 30;
    }
}
