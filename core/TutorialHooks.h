#pragma once

#include <functional>

class Connection;
class DriverSeat;
class GameObject;
class Root;
struct Point;

// What the model tells the tutorial, which sits layers above it. The composition root installs
// them; empty means no tutorial.
struct TutorialHooks {
    static inline std::function<bool()> IsTutorial;
    static inline std::function<void(Root&, const Point&)> PutBlockToRoot;  // right after the cell is in the grid
    static inline std::function<void(Connection*)> AddConnection;
    static inline std::function<void(GameObject*)> AddEngine;
    static inline std::function<void(DriverSeat&)> AddDriverSeat;  // a driver seat as it starts

    static bool Runs() { return IsTutorial && IsTutorial(); }
};
