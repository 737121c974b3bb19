/*
 * Deactivates its object on enable unless the region code is exactly "US".
 */
#include "blocks/effects/DisableIfNotRegion.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

void DisableIfNotRegion::OnEnable() {
    if (Application::regionCode() != "US") gameObject()->SetActive(false);
}
