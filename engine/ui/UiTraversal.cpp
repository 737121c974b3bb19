/*
 * Lists the active UI objects depth first, carrying down the clip rectangle that scroll views
 * narrow. Hit testing reads the list backwards, so the order must stay parent before child.
 */
#include "engine/ui/UiTraversal.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

void Visit(GameObject& object, Canvas& root, const Rect& clip, int depth, std::vector<UiNode>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    RectTransform* rt = object.GetComponent<RectTransform>();
    Rect childClip = clip;
    if (rt != nullptr) {
        // The object records the clip from above; its own viewport limits only its children.
        out.push_back(UiNode{&object, rt, &root, rt->screenRect(), clip, depth});
        if (const ScrollRect* sr = object.GetComponent<ScrollRect>(); sr != nullptr && sr->isActiveAndEnabled()) {
            const auto inside = UiTraversal::Intersect(clip, sr->viewportScreenRect());
            // With no overlap the children are still listed, but with a clip of no size.
            childClip = inside ? *inside : Rect(clip.x, clip.y, 0.0f, 0.0f);
        }
    }
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), root, childClip, depth + 1, out);
}

}  // namespace

std::optional<Rect> UiTraversal::Intersect(const Rect& a, const Rect& b) {
    const float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    const float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    // Rectangles that merely touch do not overlap: 0 to 10 and 10 to 20 give x0 = x1 = 10, hence
    // nullopt.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::vector<UiNode> UiTraversal::Collect() {
    std::vector<UiNode> nodes;
    for (Canvas* c : Canvas::RootCanvasesInOrder()) Visit(*c->gameObject(), *c, Canvas::screenRect(), 0, nodes);
    return nodes;
}
