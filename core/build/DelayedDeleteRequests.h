#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BuildController;

// Next to the build controller: each physics step, while no deletion runs, performs the first
// waiting hit request and then (unless that one started a deletion) the first waiting item request.
class DelayedDeleteRequests final : public Behaviour {
public:
    Ref<::BuildController> BuildController;

    void FixedUpdate() override;
};
