#pragma once

#include <span>

#include "app/BuildScene.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class BuildController;
class Root;

// Places the demo list when the scene starts, one item per tool use of the build controller: it
// selects the kind, aims its own eye (the tools' view) at the cell, and taps place.
class BuildSceneDemo final : public Behaviour {
public:
    Ref<::BuildController> BuildController;
    Ref<Transform> Eye;  // the view every placing tool aims from
    bool Done = false;
    int Placed = 0;      // items that reached the grid
    // A small flying machine beside the demo: a wooden plate on four hover engines, switched on by
    // the switch on its top. Built when the scene starts.
    Ref<Root> HoverMachine;

    void Start() override;

private:
    Routine PlaceAll();
    void BuildHoverMachine();
    // Links the placed switch, button, lamp, shield, speech block, camera and TV.
    void WireGadgets();
};
