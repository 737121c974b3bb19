/*
 * Places sea tiles on cells near a given point and takes back those far from where the map camera
 * looks. UpdateSeaByPos does both passes; TakeTile supplies tiles from the pool or the template. A
 * cell's text key links LoadedCells, Tiles and loaded_, so the three must change together, and
 * ParseKey turns the key back into indices for the distance test.
 */
#include "player/sea/SeaLoadManager.h"

#include <cmath>
#include <cstdlib>

#include "core/SeaGridConstants.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "player/cameras/CameraController.h"

Ref<SeaLoadManager> SeaLoadManager::inst;

namespace {

constexpr float kTile = SeaGridConstants::SeaTileSize;

// Reverses CellKey: 3|-2 gives a = 3 and b = -2. The end pointer must land on the bar and then on
// the end of the text, so 3x|2 and 3|2x are refused.
bool ParseKey(const std::string& key, int& a, int& b) {
    const size_t bar = key.find('|');
    if (bar == std::string::npos) return false;
    char* end = nullptr;
    a = static_cast<int>(std::strtol(key.c_str(), &end, 10));
    if (end != key.c_str() + bar) return false;
    b = static_cast<int>(std::strtol(key.c_str() + bar + 1, &end, 10));
    return *end == '\0';
}

}  // namespace

void SeaLoadManager::Awake() { inst = this; }

void SeaLoadManager::Start() {
    if (!seaObj) Debug::LogError("SeaObj is not set yet. You should set SeaObj first");
}

void SeaLoadManager::OnDestroy() {
    // A manager that a newer one has replaced must not clear the newer one's entry.
    if (inst.get() == this) inst = nullptr;
}

std::string SeaLoadManager::CellKey(int i, int j) { return std::to_string(i) + "|" + std::to_string(j); }
std::string SeaLoadManager::TileName(int i, int j) { return std::to_string(i) + "-" + std::to_string(j); }

// Floor, not a cast, keeps negative cells apart: with the origin at 0, x = -10 falls in cell -1,
// where a cast would give 0. The z index is returned in y.
Vector2 SeaLoadManager::getGridByPos(const Vector3& p, const Vector3& origin) {
    return Vector2(std::floor((p.x - origin.x) / kTile), std::floor((p.z - origin.z) / kTile));
}

// The centre of the cell: with 110-unit tiles and the origin at 0, i = 1 gives x = 165.
Vector3 SeaLoadManager::getPosBySeaGrid(const Vector3& origin, int i, int j) {
    return origin + Vector3(kTile * i + kTile * 0.5f, 0, kTile * j + kTile * 0.5f);
}

// Here j runs along y, not along z as in getPosBySeaGrid.
Vector3 SeaLoadManager::getPosByCellIndex(const Vector3& origin, int i, int j) {
    const float fifth = kTile / SeaGridConstants::SeaTileCells;
    return origin + Vector3(fifth * i + fifth * 0.5f, fifth * j + fifth * 0.5f, 0);
}

GameObject* SeaLoadManager::TakeTile() {
    while (!Pool.empty()) {
        GameObject* tile = Pool.back().get();
        Pool.pop_back();
        if (!tile) continue;  // destroyed with its scene part
        tile->SetActive(true);
        return tile;
    }
    GameObject* prototype = seaObj.get();
    if (!prototype) return nullptr;
    ++made_;
    GameObject* tile = Instantiate(prototype);
    tile->SetActive(true);
    return tile;
}

void SeaLoadManager::UpdateSeaByPos(const Vector3& p) {
    const Vector2 c = getGridByPos(p, originPos);
    const int ci = static_cast<int>(c.x), cj = static_cast<int>(c.y);
    for (int i = ci - ext; i <= ci + ext; ++i) {
        for (int j = cj - ext; j <= cj + ext; ++j) {
            const std::string key = CellKey(i, j);
            if (loaded_.contains(key)) continue;
            GameObject* tile = TakeTile();
            if (!tile) continue;  // no template: nothing can be placed (logged at start)
            loaded_.insert(key);
            LoadedCells.push_back(key);
            tile->SetName(TileName(i, j));
            Tiles[key] = tile;
            tile->transform()->SetPosition(getPosBySeaGrid(originPos, i, j));
        }
    }
    // The clear pass keeps what the map camera looks at; without a map camera, the given point.
    const CameraController* camera = CameraController::inst.get();
    const Vector2 look = getGridByPos(camera ? camera->originLookPos : p, originPos);
    const int li = static_cast<int>(look.x), lj = static_cast<int>(look.y);
    // Keys are gathered first because LoadedCells must not shrink while the loop walks it.
    std::vector<std::string> gone;
    for (const std::string& key : LoadedCells) {
        int a = 0, b = 0;
        if (!ParseKey(key, a, b)) continue;
        // With ext 1 and the look cell at 0, cell 1 stays and cell 2 goes.
        if (std::abs(a - li) > ext || std::abs(b - lj) > ext) {
            if (GameObject* tile = Tiles[key].get()) {
                tile->SetActive(false);
                Pool.emplace_back(tile);
            }
            Tiles.erase(key);
            gone.push_back(key);
        }
    }
    if (gone.empty()) return;
    for (const std::string& key : gone) loaded_.erase(key);
    // Relies on loaded_ having lost the gone keys just above; the rest keep their load order.
    std::erase_if(LoadedCells, [this](const std::string& key) { return !loaded_.contains(key); });
}
