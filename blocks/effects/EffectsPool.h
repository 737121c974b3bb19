#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The scene's pool of short-lived effects, keyed by the template's resource path. Each effect
// template carries a TemplatePath naming that path, so an instance given back finds its list.
class EffectsPool final : public Behaviour {
public:
    static Ref<EffectsPool> Instance;  // the last pool to start

    int Max = 20;  // a list keeps at most Max + 1 inactive instances
    int Min = 5;

    // An inactive instance of the path moved to the pose and activated, or a new one; nullptr (logged)
    // when the path names no template.
    GameObject* Create(std::string_view path, const Vector3& position, const Quaternion& rotation);
    // Back into its path's list (deactivated), or destroyed when the list is full. An object already
    // in its list is left alone; one without a TemplatePath, or of a path never created, is logged
    // and destroyed.
    void Delete(GameObject& effect);
    // Inactive instances held for the path (tests, diagnostics).
    size_t PooledCount(std::string_view path) const;

    void Start() override;
    void OnDestroy() override;

private:
    std::unordered_map<std::string, std::vector<Ref<GameObject>>> pools_;
};
