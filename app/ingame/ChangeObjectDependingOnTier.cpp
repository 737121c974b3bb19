/*
 * Picks between two object lists once at start: graphics tier 0 activates Tier1's objects, any
 * other tier activates Tier2's, and empty references are skipped.
 */
#include "app/ingame/ChangeObjectDependingOnTier.h"

#include "engine/platform/QualitySettings.h"
#include "engine/scene/GameObject.h"

void ChangeObjectDependingOnTier::Start() {
    const bool lowest = QualitySettings::graphicsTier() == 0;
    for (const Ref<GameObject>& go : Tier1)
        if (GameObject* g = go.get()) g->SetActive(lowest);
    for (const Ref<GameObject>& go : Tier2)
        if (GameObject* g = go.get()) g->SetActive(!lowest);
}
