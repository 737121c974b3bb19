#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// A cube breaking apart: on each enable, after one physics step, its inactive fragments are
// released and blown apart; the effect removes itself 5 s later.
class BrokenCubeDelay final : public Behaviour {
public:
    std::vector<Ref<GameObject>> Cells;

    void OnEnable() override;
};

// A fragment: shrinks at half its start size per second down to a fifth of it, and fades out by
// 0.2 alpha per second, destroyed once transparent.
class BrokenCell final : public Behaviour {
public:
    void OnEnable() override;
    void Update() override;

private:
    float _startScale = 1;
    Ref<class Renderer> _renderer;
};
