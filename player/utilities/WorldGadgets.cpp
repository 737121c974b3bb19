/*
 * Small scene helpers driven by collisions, triggers, clicks and Awake: they move an object to a
 * point, spawn a copy, set a train's top speed or switch a target on. An unset destination,
 * template or target makes the call do nothing.
 */
#include "player/utilities/WorldGadgets.h"

#include "blocks/forces/PushForward.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "player/utilities/PlayerSingleton.h"

// The header only declares this static member; it needs this one definition.
Ref<PlayerSingleton> PlayerSingleton::Instance;

void Teleporter::Send(GameObject* obj) {
    const Transform* to = Point.get();
    if (!obj || !to) return;
    if (Rigidbody* body = obj->GetComponent<Rigidbody>()) {
        // Read before the move and put back after it, so the body leaves with the speed and
        // direction it came with.
        const Vector3 v = body->velocity();
        body->transform()->SetPosition(to->position());
        body->SetVelocity(v);
        return;
    }
    obj->transform()->SetPosition(to->position());
}

void Teleporter::OnCollisionEnter(const Collision& collision) {
    // The body's object is preferred, so a hit on a child collider moves the whole body.
    Rigidbody* body = collision.rigidbody();
    Send(body ? body->gameObject() : (collision.collider() ? collision.collider()->gameObject() : nullptr));
}

void Teleporter::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    Send(body ? body->gameObject() : other.gameObject());
}

void Spawner::OnClicked() {
    GameObject* prototype = Template.get();
    if (!prototype) return;
    const Vector3 at = SpawnPoint ? SpawnPoint->position() : transform()->position();
    GameObject* obj = Instantiate(prototype, at, Quaternion::identity);
    obj->SetActive(true);
}

void SpeedLimit::OnTriggerEnter(Collider& other) {
    // The tag is checked on the collider's own object, while the pusher is sought on the body's
    // object and then its children.
    if (!other.gameObject()->CompareTag("Train")) return;
    Rigidbody* body = other.attachedRigidbody();
    GameObject* train = body ? body->gameObject() : other.gameObject();
    PushForward* pusher = train->GetComponent<PushForward>();
    if (!pusher) pusher = train->GetComponentInChildren<PushForward>();
    if (pusher) pusher->MaxVelocity = Speed;
}

void EnableTargetOnAwake::Awake() {
    if (GameObject* t = Target.get()) t->SetActive(true);
}
