/*
 * Shows a long list with few row objects by keeping only the rows in the viewport active and
 * reusing the others. The work is done in UpdateVisibleItems: it resizes the content, finds the
 * window of visible indices, returns rows outside it to pool_, then takes, places and binds rows
 * for the gaps. A row sits either in bound_, under its index, or in pool_. Rows that stay in view
 * are not bound again by scrolling, so changed data needs Refresh or SetItemCount.
 */
#include "engine/ui/RecyclingListView.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

ScrollRect* RecyclingListView::scrollRect() const { return GetComponent<ScrollRect>(); }

void RecyclingListView::SetItemCount(int count) {
    count_ = count > 0 ? count : 0;
    // Rows already on screen may now stand for other records, so they are bound again too.
    rebindAll_ = true;
    UpdateVisibleItems();  // resizes the content first
}

void RecyclingListView::Refresh() {
    rebindAll_ = true;
    UpdateVisibleItems();
}

// Gaps lie only between rows: 10 rows of 30 with spacing 5 need 300 + 45 = 345.
void RecyclingListView::ResizeContent() {
    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    if (content == nullptr) return;
    // The content hangs from the viewport's top and stretches across it.
    const float height = count_ > 0 ? float(count_) * itemHeight + float(count_ - 1) * spacing : 0.0f;
    // Also compares the live sizeDelta, so a height changed from outside is put back, while an
    // unchanged list leaves the scroll position alone.
    if (content == sizedContent_.get() && height == appliedHeight_ && content->sizeDelta.y == height) return;
    sizedContent_ = content;
    appliedHeight_ = height;
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta.x = 0.0f;
    content->sizeDelta.y = height;
    // Fewer records may leave the view past the end: pull it back into range.
    sr->SetVerticalNormalizedPosition(sr->verticalNormalizedPosition());
}

void RecyclingListView::ScrollToIndex(int index) {
    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    // An empty list has no valid index; the clamp below would get an upper bound of -1.
    if (content == nullptr || count_ == 0) return;
    index = Mathf::Clamp(index, 0, count_ - 1);
    const Rect cr = content->screenRect(), vr = sr->viewportScreenRect();
    // In pixels: content top 500, index 4, pitch 35 and scale 2 put the row's top at 500 - 280 =
    // 220. With the view's top at 400 the scroll distance is 180.
    const float rowTop = cr.yMax() - float(index) * (itemHeight + spacing) * content->scale();
    sr->ScrollBy({0.0f, vr.yMax() - rowTop});
    UpdateVisibleItems();
}

GameObject* RecyclingListView::GetRow(int index) const {
    auto it = bound_.find(index);
    return it == bound_.end() ? nullptr : it->second.get();
}

GameObject* RecyclingListView::TakeRow() {
    while (!pool_.empty()) {
        Ref<GameObject> row = pool_.back();
        pool_.pop_back();
        // A pooled row may have been destroyed meanwhile; its empty reference is dropped and the
        // next one tried.
        if (row) return row.get();
    }
    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    GameObject* tmpl = itemTemplate.get();
    // Without a content or a template no row can be made, and the caller stops filling.
    if (content == nullptr || tmpl == nullptr) return nullptr;
    return Instantiate(tmpl, content->transform());
}

void RecyclingListView::PlaceRow(GameObject& row, int index) const {
    RectTransform* rt = row.GetComponent<RectTransform>();
    if (rt == nullptr) rt = row.AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    rt->sizeDelta = {0.0f, itemHeight};
    // Rows hang down from the content's top, so y is negative: index 4 at pitch 35 gives -140.
    rt->anchoredPosition = {0.0f, -float(index) * (itemHeight + spacing)};
}

void RecyclingListView::UpdateVisibleItems() {
    ScrollRect* sr = scrollRect();
    RectTransform* content = sr ? sr->content.get() : nullptr;
    if (content == nullptr) return;
    ResizeContent();

    // Rows that fall in the viewport, from how far the content's top sits above the view's top.
    int first = 0, last = -1;
    const float pitch = itemHeight + spacing;
    // A pitch of zero or less would break the divisions below.
    if (count_ > 0 && pitch > 0.0f) {
        const float s = content->scale();
        const Rect cr = content->screenRect(), vr = sr->viewportScreenRect();
        const float hidden = Mathf::Max(0.0f, (cr.yMax() - vr.yMax()) / s);
        // With 80 units hidden, a view of 100 and pitch 35, first is floor(80 / 35) = 2 and last
        // is floor(180 / 35) = 5. Partly visible rows are included.
        first = Mathf::Clamp(int(std::floor(hidden / pitch)), 0, count_ - 1);
        last = Mathf::Clamp(int(std::floor((hidden + vr.height / s) / pitch)), first, count_ - 1);
    }

    // Rows leaving the window go back to the pool first, so they can be reused below.
    for (auto it = bound_.begin(); it != bound_.end();) {
        GameObject* row = it->second.get();
        // The row object was destroyed elsewhere; erasing its entry lets the loop below supply a
        // new one.
        if (row == nullptr) {
            it = bound_.erase(it);
        } else if (it->first < first || it->first > last) {
            row->SetActive(false);
            pool_.push_back(it->second);
            it = bound_.erase(it);
        } else {
            ++it;
        }
    }
    // Copied and cleared before binding, so an update started from inside onBindItem does not
    // repeat this request.
    const bool rebindAll = rebindAll_;
    rebindAll_ = false;
    for (int i = first; i <= last; ++i) {
        GameObject* row = GetRow(i);
        const bool fresh = row == nullptr;
        if (fresh) {
            row = TakeRow();
            if (row == nullptr) break;
            bound_[i] = Ref<GameObject>(row);
        }
        PlaceRow(*row, i);
        // Pooled rows are inactive; they are switched on before onBindItem sees them.
        if (!row->activeSelf()) row->SetActive(true);
        if ((fresh || rebindAll) && onBindItem) onBindItem(*row, i);
    }
    first_ = last >= first ? first : 0;
}
