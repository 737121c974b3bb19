#pragma once

#include <map>
#include <vector>

#include "core/Point.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Connection;
class DriverSeat;
class Root;

// The step machine that guides a new player. Here: whether a tutorial runs, and the lists of objects
// that its steps watch.
class TutorialManager : public Behaviour {
public:
    static TutorialManager* Instance();
    static bool ActivateTutorial;  // the tutorial is active (no mod entries then)

    bool IsTutorial = false;
    std::vector<Ref<GameObject>> Objects;         // watched scene objects, by index
    std::map<int, Point> FirstCells;              // object index -> first cell put on its Root
    std::vector<Ref<Connection>> Connections;
    std::vector<Ref<GameObject>> Engines;
    std::vector<Ref<DriverSeat>> DriverSeats;

    // Remembers the first cell put on a watched Root; later cells of the same Root are ignored.
    void OnPutBlockToRoot(Root& root, const Point& cell);
    void AddConnection(Connection* c);
    void AddEngine(GameObject* engine);
    void AddDriverSeat(DriverSeat& seat);

    void Awake() override;
    void OnDestroy() override;
};
