#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

class Rigidbody;
class Transform;
struct BlueprintSavedEventArgs;

// What the gravity tool asks of the layers above it (saves, online session, tutorial). The
// composition root installs them; empty means: no blueprint save, offline, no tutorial.
struct GravityToolHooks {
    using Lifted = std::vector<std::pair<Ref<Rigidbody>, Ref<Transform>>>;
    // Starts the blueprint save of the held bodies seen from `view`.
    static inline std::function<void(const BlueprintSavedEventArgs& form, const Lifted& bodies, Transform* view)>
        SaveBlueprint;
    static inline std::function<bool()> IsMasterClient;
    // This player takes the group of the body's online record.
    static inline std::function<void(Rigidbody& body)> TakeOwnership;
    // The tutorial was started (the open button stays hidden then).
    static inline std::function<bool()> TutorialActive;
};
