/*
 * Switches its own object off each time it is enabled.
 */
#include "app/platform/HideIfNotIOS.h"

#include "engine/scene/GameObject.h"

void HideIfNotIOS::OnEnable() { gameObject()->SetActive(false); }
