/*
 * Passes the animator's "OnHit" event on to the actions in the OnHit list; without an Animator on
 * the same object nothing is registered in Awake.
 */
#include "player/HammerToolEventListener.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"

void HammerToolEventListener::Awake() {
    if (Animator* animator = gameObject()->GetComponent<Animator>())
        animatorToken_ = animator->AddEventListener("OnHit", [this] { Hit(); });
}

void HammerToolEventListener::Hit() {
    const auto actions = OnHit;  // an action may change the list
    for (const auto& action : actions)
        if (action) action();
}
