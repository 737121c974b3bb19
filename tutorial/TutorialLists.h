#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Point.h"
#include "engine/scene/Ref.h"

class Connection;
class DriverSeat;
class GameObject;
class Root;

// The objects made while the tutorial runs, in the order they came; the script names them by index.
// A lookup of an index that is not there logs it and answers none, and the asking step stays.
struct TutorialLists {
    std::vector<Ref<GameObject>> Roots;  // scene objects of the Roots made, root 0, 1, 2...
    std::vector<Ref<Connection>> Connections;
    std::vector<Ref<GameObject>> Engines;
    std::vector<Ref<DriverSeat>> DriverSeats;
    std::map<int, Point> FirstCellByRoot;  // root index (-1: not made in the tutorial) -> first cell put

    // -1 is the level's ground Root.
    Root* RootAt(int index) const;
    Connection* ConnectionAt(int index) const;
    GameObject* EngineAt(int index) const;
    DriverSeat* SeatAt(int index) const;

    void Clear();
};
