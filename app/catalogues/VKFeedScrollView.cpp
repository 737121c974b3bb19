/*
 * Keeps a growing list of posts ahead of the scroll position. Each frame CheckPaging compares the
 * loaded rows with the last visible one and may call Fetch; OnPage appends the answer, resizes the
 * list view and allows the next request. The list view pulls row contents back through the bind
 * callback set in Awake.
 */
#include "app/catalogues/VKFeedScrollView.h"

#include <algorithm>

#include "app/NewsFeedClient.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/NewsFeedItemView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

void VKFeedScrollView::Awake() {
    if (RecyclingListView* list = List.get()) {
        Ref<VKFeedScrollView> self(this);
        list->onBindItem = [self](GameObject& row, int index) {
            VKFeedScrollView* view = self.get();
            auto* item = row.GetComponent<NewsFeedItemView>();
            // The index is checked against the current rows, because UpdateCapacity can shorten
            // them.
            if (view && item && index >= 0 && index < int(view->rows_.size())) item->Bind(view->rows_[std::size_t(index)]);
        };
    }
}

void VKFeedScrollView::OnDestroy() {
    if (request_ && http_) http_->Cancel(request_);
    request_ = 0;
}

void VKFeedScrollView::Update() { CheckPaging(); }

void VKFeedScrollView::CheckPaging() {
    RecyclingListView* list = List.get();
    if (!list || fetching_ || exhausted_) return;
    const int rows = int(rows_.size());
    // Index just past the last visible row, or 0 while nothing is visible. With 20 rows, first
    // visible 5 and 6 visible, next is 11; 9 rows are left, under the default 10, so the target is
    // 30 and 10 are fetched. A cap of 25 lowers that to 5.
    const int next = list->visibleCount() > 0 ? list->firstVisibleIndex() + list->visibleCount() : 0;
    if (rows - next >= preFetchedItemsCount) return;
    int target = rows + preFetchedItemsCount;
    if (totalCapacity >= 0) target = std::min(target, totalCapacity);
    if (rows < target) Fetch(target - rows);
}

void VKFeedScrollView::Fetch(int n) {
    // Set before the request goes out, so the following frames don't start a second one for the
    // same page.
    fetching_ = true;
    if (StartedFetching) StartedFetching();
    SetStatus("Fetching " + std::to_string(n) + " from server...");
    http_ = CatalogueSettings::Client();
    Ref<VKFeedScrollView> self(this);
    request_ = NewsFeedClient(http_).LoadPage(
        n, received_,
        [self](const VkFeedResponse& page) {
            if (VKFeedScrollView* v = self.get()) v->OnPage(page);
        },
        [self](const std::string& error) {
            // The fetching flag stays: this list asks no more.
            if (VKFeedScrollView* v = self.get()) {
                // The request is over, so OnDestroy has nothing to cancel.
                v->request_ = 0;
                v->SetStatus(error);
            }
        });
}

void VKFeedScrollView::OnPage(const VkFeedResponse& page) {
    request_ = 0;
    // Counts what the server sent, including posts the cap cuts off below, because it is compared
    // with the server's own total: with a count of 23, pages of 10, 10 and 3 exhaust the feed.
    received_ += int(page.posts.size());
    if (received_ >= page.count) exhausted_ = true;
    for (const VkFeedPost& post : page.posts) rows_.push_back({post.id, post.author, post.images, post.doc});
    // Never more rows than the cap, whatever the server sent.
    if (totalCapacity >= 0 && int(rows_.size()) > totalCapacity) rows_.resize(std::size_t(totalCapacity));
    if (RecyclingListView* list = List.get(); list && !page.posts.empty()) list->SetItemCount(int(rows_.size()));
    SetStatus(CountText());
    // Cleared before EndedFetching, so a handler already sees the list as idle.
    fetching_ = false;
    if (EndedFetching) EndedFetching();
}

std::string VKFeedScrollView::CountText() const {
    return std::to_string(rows_.size()) + " items" + (exhausted_ ? " (server has no more)" : "");
}

// A lower cap trims the rows at once; a higher or negative one only changes the limit that
// CheckPaging reads next.
void VKFeedScrollView::UpdateCapacity(int capacity) {
    totalCapacity = capacity;
    if (capacity >= 0 && int(rows_.size()) > capacity) {
        rows_.resize(std::size_t(capacity));
        if (RecyclingListView* list = List.get()) list->SetItemCount(capacity);
        SetStatus(std::to_string(rows_.size()) + " items");
    }
}

void VKFeedScrollView::SetStatus(const std::string& text) {
    if (Text* t = statusText.get()) t->SetText(text);
}
