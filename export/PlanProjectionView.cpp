/*
 * Maps world points to a page seen from above: x and z become page coordinates, height becomes
 * depth.
 */
#include "export/PlanProjectionView.h"

#include <algorithm>

// Members initialise in declaration order, so pageSize_ must be declared before pageSpan_.
PlanProjectionView::PlanProjectionView(const Bounds& box, const Vector2& pageMin, const Vector2& pageMax)
    : planCentre_(box.center.x, box.center.z),
      top_(box.max().y),
      boxSpan_(std::max(box.size().x, box.size().z)),
      pageCentre_((pageMin + pageMax) * 0.5f),
      pageSize_(pageMax - pageMin),
      pageSpan_(std::max(pageSize_.x, pageSize_.y)) {}

PlanProjectionView::PlanProjectionView(const Bounds& box, float width, float height)
    : PlanProjectionView(box, Vector2(0, 0), Vector2(width, height)) {}

// One scale serves both axes, keeping proportions; with spans 10 and 100, 2 units off centre lands
// 20 off the page centre. Depth is 0 at the box top and grows downward.
Vector3 PlanProjectionView::Project(const Vector3& p) const {
    return {pageCentre_.x + pageSpan_ * (p.x - planCentre_.x) / boxSpan_,
            pageCentre_.y + pageSpan_ * (p.z - planCentre_.y) / boxSpan_, top_ - p.y};
}
