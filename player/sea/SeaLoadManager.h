#pragma once
#include <map>
#include <unordered_set>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Keeps a square of (2 ext + 1)^2 sea tiles on the 110-unit grid around a look point, placing
// tiles on cells that come into range and pooling those that leave it; no tile is ever destroyed.
class SeaLoadManager final : public Behaviour {
public:
    static Ref<SeaLoadManager> inst;

    Vector3 originPos;
    int ext = 1;
    Ref<GameObject> seaObj;
    std::vector<Ref<GameObject>> Pool;
    std::vector<std::string> LoadedCells;  // in the order they were loaded
    std::map<std::string, Ref<GameObject>> Tiles;

    void UpdateSeaByPos(const Vector3& p);

    static Vector2 getGridByPos(const Vector3& position, const Vector3& origin);
    static Vector2 getGridIndexByPos(const Vector3& position, const Vector3& origin) { return getGridByPos(position, origin); }
    static Vector3 getPosBySeaGrid(const Vector3& origin, int i, int j);
    static Vector3 getPosByCellIndex(const Vector3& origin, int i, int j);
    static std::string CellKey(int i, int j);
    static std::string TileName(int i, int j);
    int tilesMade() const { return made_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* TakeTile();
    int made_ = 0;
    std::unordered_set<std::string> loaded_;  // LoadedCells for lookups
};
