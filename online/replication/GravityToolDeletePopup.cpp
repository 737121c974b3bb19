#include "online/replication/GravityToolDeletePopup.h"

#include "core/EventBus.h"

// The gravity tool deletes what it carries and announces it.
void GravityToolDeletePopup::Delete() { EventBus::DispatchEvent("DeleteLiftedObject"); }
