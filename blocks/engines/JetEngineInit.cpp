/*
 * Puts the default material on the flame renderer if both are set.
 */
#include "blocks/engines/JetEngineInit.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void JetEngineInit::Start() {
    if (MeshRenderer* r = FlameRenderer.get(); r && FlameMaterialDefault) r->SetSharedMaterial(FlameMaterialDefault);
}
