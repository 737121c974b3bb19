#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Rigidbody;

// The scene's pool of potato bodies, shared by the potato gun, its hand tool and online shots.
class PotatoPool final : public Behaviour {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Items/Guns/PotatoPrefab";
    static Ref<PotatoPool> Instance;  // the last pool to start

    Ref<GameObject> PotatoTemplate;
    std::vector<Ref<Rigidbody>> Pool;  // inactive potatoes
    int Max = 20;  // the pool keeps at most Max + 1
    int Min = 5;

    // A pooled potato moved to the pose and activated, or a new one; always Local. Null (logged)
    // without a template.
    Rigidbody* Create(const Vector3& position, const Quaternion& rotation);
    // Back into the pool (deactivated), or destroyed when the pool is full. A potato already in the
    // pool is left alone.
    void Delete(Rigidbody& potato);

    void Start() override;
    void OnDestroy() override;
};
