/*
 * Looks the marker up by type and reads its world y on each call.
 */
#include "core/world/WaterLevel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

WaterLevel* WaterLevel::Find() { return GameObject::FindObjectOfType<WaterLevel>(); }
float WaterLevel::height() const { return transform()->position().y; }
