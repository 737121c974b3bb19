#pragma once

#include <span>

#include "app/services/ItemType.h"

class GameObject;

// The device components of every item kind that has one, attached to the kind's template as it is
// built (ItemTemplates' device hook). Each row fills the device's fields from the template's named
// children; Init is left to the instance (its Awake, or the level restore), because Init binds the
// receiver callbacks to the device object itself and a prototype's binding would not survive the
// copy.
class BlockDevices {
public:
    struct Row {
        ItemType type;
        void (*attach)(GameObject& templateRoot);
    };

    // One row per kind with a device, in ItemType order.
    static std::span<const Row> Rows();

    // Sets the device hook of every row's kind. Calling it again sets the same hooks (and makes the
    // kinds' next Load rebuild their prototypes); it stays valid across Engine::Reset, since the hooks
    // outlive the template registrations. Call before ItemTemplates::RegisterAll. It also registers the
    // shell, potato and explosion templates, which a reset drops: call it again after one.
    static void RegisterAll();
    // Clears the hooks of every row's kind (tests).
    static void UnregisterAll();
};
