#include "app/MoreWorlds.h"

#include "core/EventBus.h"

void MoreWorlds::OnMoreClicked() { EventBus::DispatchEvent("MoreWorldsClicked"); }
