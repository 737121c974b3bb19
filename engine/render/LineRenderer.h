#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

// A strip through points, drawn with sharedMaterial (slot 0). Points are in world space when
// useWorldSpace, else in the object's local space. Width and colour run linearly from the first
// point to the last.
class LineRenderer final : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;
    ~LineRenderer() override;

    int positionCount() const { return int(positions_.size()); }
    // Growing appends points at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (Get returns zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;
    bool loop = false;

    // Around the points (in world space), not counting the width.
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};
