/*
 * Picks out the root canvases, puts them in drawing order and runs layout through them.
 * ForceUpdateCanvases takes that ordered list and, below each root, runs the layout groups first
 * and the recycling lists second. The order number that settles ties comes from a file-wide
 * counter read in Awake.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecyclingListView.h"

namespace {
int gNextCreationOrder = 0;
}

// Pre-increment makes the first number 1, so 0 marks a canvas whose Awake has not run.
void Canvas::Awake() { creationOrder_ = ++gNextCreationOrder; }

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, because one from this object would find this canvas itself.
    const Transform* parent = transform()->parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Climbs to the top instead of stopping at the first hit, so the outermost canvas wins.
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>()) root = c;
    return root;
}

Rect Canvas::screenRect() { return Rect(0.0f, 0.0f, float(Screen::width()), float(Screen::height())); }

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : GameObject::FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->creationOrder_ < b->creationOrder_;
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInOrder()) {
        // Pre-order: a parent group sizes its children before their own groups lay them out.
        for (LayoutGroup* g : c->GetComponentsInChildren<LayoutGroup>())
            if (g->isActiveAndEnabled()) g->SetLayout();
        // Lists come after the groups because they compute their visible rows from rectangles the
        // groups may have just changed.
        for (RecyclingListView* list : c->GetComponentsInChildren<RecyclingListView>())
            if (list->isActiveAndEnabled()) list->UpdateVisibleItems();
    }
}
