#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

class GameObject;
class ScrollRect;

// A vertical list of many records drawn with a few rows: only the rows in view (plus one) exist,
// copies of itemTemplate under the scroll rect's content, re-bound by index as the list scrolls.
// Goes on the object of a ScrollRect. Rows are itemHeight tall with spacing between them, the
// first at the top; the content's height follows the item count.
class RecyclingListView final : public Behaviour {
public:
    using BindFn = std::function<void(GameObject& row, int index)>;

    Ref<GameObject> itemTemplate;  // kept inactive; rows are its copies
    float itemHeight = 40.0f;      // canvas units
    float spacing = 0.0f;
    BindFn onBindItem;             // fills a row from record `index`

    int itemCount() const { return count_; }
    // Changes the number of records and re-binds every row in view (a full rebind).
    void SetItemCount(int count);
    // Re-binds every row in view, records having changed in place.
    void Refresh();
    // Scrolls so that record `index` is the top row (as far as the range allows).
    void ScrollToIndex(int index);

    // The records in view: [firstVisibleIndex, firstVisibleIndex + visibleCount).
    int firstVisibleIndex() const { return first_; }
    int visibleCount() const { return int(bound_.size()); }
    // The row showing record `index`, or nullptr when it is out of view.
    GameObject* GetRow(int index) const;
    // Rows made so far (in view or pooled).
    int createdRowCount() const { return int(bound_.size() + pool_.size()); }

    // Places and binds rows for the present scroll position (run each frame, and by
    // Canvas::ForceUpdateCanvases).
    void UpdateVisibleItems();
    void LateUpdate() override { UpdateVisibleItems(); }

private:
    ScrollRect* scrollRect() const;
    void ResizeContent();
    GameObject* TakeRow();
    void PlaceRow(GameObject& row, int index) const;

    int count_ = 0;
    int first_ = 0;
    bool rebindAll_ = false;
    // The content height last applied, and to which content: an unchanged one needs no re-clamp.
    float appliedHeight_ = -1.0f;
    Ref<RectTransform> sizedContent_;
    std::map<int, Ref<GameObject>> bound_;  // record index -> row
    std::vector<Ref<GameObject>> pool_;     // hidden rows ready for reuse
};
