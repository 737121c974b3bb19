/*
 * Plays a break-up effect in two parts. BrokenCubeDelay runs a coroutine that activates the cells,
 * pushes those with a rigidbody away and later destroys the effect; each BrokenCell, once enabled,
 * shrinks and fades by itself in Update.
 */
#include "blocks/effects/BrokenCubeDelay.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

Vector3 RandomOffset() {
    Random& r = Random::Shared();
    const float x = r.Range(-1.0f, 1.0f);
    const float y = r.Range(-1.0f, 1.0f);
    const float z = r.Range(-1.0f, 1.0f);
    return {x, y, z};
}

Routine BreakRoutine(BrokenCubeDelay& self) {
    co_await WaitForFixedUpdate{};
    for (const Ref<GameObject>& ref : self.Cells) {
        GameObject* cell = ref.get();
        if (!cell) continue;
        cell->SetActive(true);
        if (auto* body = cell->GetComponent<Rigidbody>()) {
            const float strength = Random::Shared().Range(20.0f, 40.0f);
            // The blast centre is drawn anew for each cell, up to 1 off on each axis, so the
            // pieces do not fly apart evenly.
            body->AddExplosionForce(strength, self.transform()->position() + RandomOffset(), 3.0f);
        }
    }
    co_await WaitForSeconds{5.0f};
    Destroy(self.gameObject());
}

}  // namespace

void BrokenCubeDelay::OnEnable() { StartCoroutine(BreakRoutine(*this)); }

void BrokenCell::OnEnable() {
    _renderer = GetComponent<Renderer>();
    _startScale = transform()->localScale().x;
}

void BrokenCell::Update() {
    const float dt = Time::deltaTime();
    const float x = transform()->localScale().x;
    // From a scale of 1 the floor of 0.2 is reached after 1.6 s, while a fade from alpha 1 takes 5
    // s, so the cell stays small until it vanishes.
    const float floor = 0.2f * _startScale;
    if (x > floor) {
        // Never below the floor: the last step of the shrink stops on it.
        const float next = std::max(x - 0.5f * _startScale * dt, floor);
        transform()->SetLocalScale({next, next, next});
    }
    Renderer* renderer = _renderer.get();
    auto material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    Color c = material->color();
    if (c.a > 0) {
        c.a -= 0.2f * dt;
        material->SetColor(c);
    }
    if (c.a <= 0) Destroy(gameObject());
}
