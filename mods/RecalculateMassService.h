#pragma once

#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Root;

// Keeps the list of Roots and, while Active, checks each frame whether Interval seconds of game time
// have passed since the last pick; then calls NormalizeMass on one listed Root picked uniformly at
// random.
class RecalculateMassService final : public Behaviour {
public:
    static RecalculateMassService* Instance();

    static constexpr const char* kActivePref = "recalculatemass";

    bool Active = true;     // read at creation from kActivePref (default 1): active exactly when it is 1
    float Interval = 0.1f;  // seconds of game time between two picks
    float LastNormalizeTime = 0;

    void AddRoot(Root* root);
    void RemoveRoot(Root* root);
    void RecalculateMassForAll();
    size_t Count() const { return roots_.size(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::vector<Ref<Root>> roots_;
    Random random_{12345};
};
