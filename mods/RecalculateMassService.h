#pragma once

#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Root;

// Keeps the list of Roots and, while Active, every Interval seconds of game time calls NormalizeMass
// on one listed Root picked uniformly at random.
class RecalculateMassService final : public Behaviour {
public:
    static RecalculateMassService* Instance();

    static constexpr const char* kActivePref = "recalculatemass";

    bool Active = true;     // read at creation from kActivePref (default 1): active exactly when it is 1
    float Interval = 0.1f;  // seconds of game time between two picks

    void AddRoot(Root* root);
    void RemoveRoot(Root* root);
    void RecalculateMassForAll();
    size_t Count() const { return roots_.size(); }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<Root>> roots_;
    float elapsed_ = 0;
    Random random_{12345};
};
