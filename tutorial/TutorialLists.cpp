/*
 * Turns the indexes used by the script into live objects from the lists filled during the run. A
 * lookup that fails logs a warning and returns null.
 */
#include "tutorial/TutorialLists.h"

#include "core/Root.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "saves/SaveManager.h"

namespace {
template <class T>
T* At(const std::vector<Ref<T>>& list, int index, const char* what) {
    // With two entries, index 2 or -1 gives null without touching the list. An entry whose object
    // is gone gives null too, with the same warning.
    T* found = index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
    if (!found) Debug::LogWarning(std::string("tutorial: no ") + what + " " + std::to_string(index) + " registered");
    return found;
}
}  // namespace

Root* TutorialLists::RootAt(int index) const {
    // Handled before At, which would refuse a negative index.
    if (index == -1) {
        Root* ground = SaveManager::Instance().GroundRoot.get();
        if (!ground) Debug::LogWarning("tutorial: no ground root");
        return ground;
    }
    GameObject* go = At(Roots, index, "root");
    Root* root = go ? go->GetComponent<Root>() : nullptr;
    // Only for an object that was found; At has already logged a missing one.
    if (go && !root) Debug::LogWarning("tutorial: root object " + std::to_string(index) + " has no Root");
    return root;
}

Connection* TutorialLists::ConnectionAt(int index) const { return At(Connections, index, "connection"); }
GameObject* TutorialLists::EngineAt(int index) const { return At(Engines, index, "engine"); }
DriverSeat* TutorialLists::SeatAt(int index) const { return At(DriverSeats, index, "driver seat"); }

// FirstCellByRoot goes along with the rest, since its keys are indexes into Roots, which start
// from 0 again.
void TutorialLists::Clear() {
    Roots.clear();
    Connections.clear();
    Engines.clear();
    DriverSeats.clear();
    FirstCellByRoot.clear();
}
