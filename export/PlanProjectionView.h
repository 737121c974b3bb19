#pragma once
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "export/ProjectionView.h"

/// A straight-down plan of a box fitted into a page rectangle: world x to page x, world z to page y, the
/// box's larger horizontal extent filling the page's larger side; depth grows downwards from the box top.
/// Nothing is clipped.
class PlanProjectionView final : public ProjectionView {
public:
    PlanProjectionView(const Bounds& box, const Vector2& pageMin, const Vector2& pageMax);
    PlanProjectionView(const Bounds& box, float width, float height);

    Vector3 Project(const Vector3& p) const override;
    Vector3 Eye() const override { return {planCentre_.x, 1000000.0f, planCentre_.y}; }
    const std::vector<Ray>& ClipPlanes() const override { return clipPlanes_; }
    float Width() const override { return pageSize_.x; }
    float Height() const override { return pageSize_.y; }

private:
    Vector2 planCentre_;
    float top_;
    float boxSpan_;
    Vector2 pageCentre_;
    Vector2 pageSize_;
    float pageSpan_;
    std::vector<Ray> clipPlanes_;
};
