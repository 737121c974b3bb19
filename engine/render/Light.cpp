/*
 * Keeps the shared light list in step with each light's enabling, disabling and destruction.
 */
#include "engine/render/Light.h"

#include "engine/render/detail/RegistryLists.h"

Light::~Light() { detail::LightList().Remove(registrySlot_); }
void Light::OnEnable() { detail::LightList().Add(this, registrySlot_); }
void Light::OnDisable() { detail::LightList().Remove(registrySlot_); }
