/*
 * Moves puffs between an inactive and an active list. Update first lets Form take a batch out of
 * the inactive list, then moves the active puffs and hands back those that drifted too far. The
 * size of the next cloud is drawn while the previous one forms, so Update can wait until the pool
 * holds enough puffs for it.
 */
#include "player/clouds/CloudsManager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// Grows the cloud from cell (5, 5): each new piece takes the first free neighbour of the oldest
// cell that still has one, so pieces never overlap and always touch. A count of 4 gives x, z
// offsets (0, 0), (-10, 0), (10, 0) and (0, -10). A count of 0 gives an empty list.
std::vector<Vector3> CloudsManager::Layout(int count) {
    std::vector<std::pair<int, int>> cells;  // in the order they were added
    auto taken = [&](int x, int y) { return std::find(cells.begin(), cells.end(), std::pair{x, y}) != cells.end(); };
    for (int k = 0; k < count; ++k) {
        if (cells.empty()) {
            cells.emplace_back(5, 5);
            continue;
        }
        bool placed = false;
        for (size_t c = 0; c < cells.size() && !placed; ++c) {
            const auto [x, y] = cells[c];
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
                if (taken(nx, ny)) continue;
                cells.emplace_back(nx, ny);
                placed = true;
                break;
            }
        }
    }
    std::vector<Vector3> out;
    for (const auto& [x, y] : cells) out.emplace_back(10.0f * (x - 5), 0.0f, 10.0f * (y - 5));
    return out;
}

// Backdates the last creation by a full delay, so the first cloud need not wait CreationDelay
// seconds.
void CloudsManager::Start() { LastCreationTime = Time::time() - CreationDelay; }

// Needs at least NextCloudSize entries in InactiveClouds, which Update checks before the call.
void CloudsManager::Form() {
    LastCreationTime = Time::time();
    const Vector3 a = SpawnPoint1 ? SpawnPoint1->position() : Vector3::zero;
    const Vector3 b = SpawnPoint2 ? SpawnPoint2->position() : a;
    const Vector3 s = a + (b - a) * Random::Value();
    const std::vector<Vector3> offsets = Layout(NextCloudSize);
    // The highest index of the first NextCloudSize pieces goes first.
    for (int k = NextCloudSize - 1, piece = 0; k >= 0; --k, ++piece) {
        Ref<GameObject> puff = InactiveClouds[static_cast<size_t>(k)];
        // Erasing at k shifts only the entries above it, so the lower indices still to be visited
        // stay valid.
        InactiveClouds.erase(InactiveClouds.begin() + k);
        if (GameObject* obj = puff.get()) {
            obj->SetActive(true);
            obj->transform()->SetPosition(s + offsets[static_cast<size_t>(piece)]);
        }
        // A deleted puff moves over too; Update drops it from the active list.
        ActiveClouds.push_back(puff);
    }
    NextCloudSize = Random::RangeInt(CloudMinSize, CloudMaxSize + 1);
}

void CloudsManager::Update() {
    if (NextCloudSize > 0 && static_cast<int>(InactiveClouds.size()) >= NextCloudSize &&
        Time::time() - LastCreationTime > CreationDelay)
        Form();
    const Vector3 home = SpawnPoint1 ? SpawnPoint1->position() : Vector3::zero;
    const Vector3 step = Velocity * Time::deltaTime();
    // Runs backwards because entries are erased on the way; a forward loop would skip the one
    // after each erased entry.
    for (int i = static_cast<int>(ActiveClouds.size()) - 1; i >= 0; --i) {
        GameObject* obj = ActiveClouds[static_cast<size_t>(i)].get();
        if (!obj) {
            ActiveClouds.erase(ActiveClouds.begin() + i);
            continue;
        }
        obj->transform()->SetPosition(obj->transform()->position() + step);
        if (Vector3::Distance(obj->transform()->position(), home) > DistanceToDelete) {
            obj->SetActive(false);
            InactiveClouds.push_back(ActiveClouds[static_cast<size_t>(i)]);
            ActiveClouds.erase(ActiveClouds.begin() + i);
        }
    }
}
