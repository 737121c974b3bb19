/*
 * Looks the event system up by name on every call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"

EventSystem* EventSystem::current() {
    GameObject* obj = GameObject::Find(kObjectName);
    return obj ? obj->GetComponent<EventSystem>() : nullptr;
}
