#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/catalogues/VKPostModel.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/web/IHttp.h"

class RecyclingListView;
class Text;
struct VkFeedResponse;

// The news feed's list: posts fetched from the news server in pages while the player scrolls,
// `preFetchedItemsCount` ahead of the last visible row, never more than `totalCapacity` (negative:
// no cap). A failed page stops this list's requests; the status line says why.
class VKFeedScrollView final : public Behaviour {
public:
    Ref<RecyclingListView> List;
    Ref<Text> statusText;
    int preFetchedItemsCount = 10;
    int totalCapacity = -1;
    std::function<void()> StartedFetching, EndedFetching;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The paging step of one frame (Update runs it).
    void CheckPaging();
    void UpdateCapacity(int capacity);

    const std::vector<VKPostModel>& rows() const { return rows_; }
    bool fetching() const { return fetching_; }
    bool exhausted() const { return exhausted_; }

private:
    void Fetch(int n);
    void OnPage(const VkFeedResponse& page);
    void SetStatus(const std::string& text);
    std::string CountText() const;

    std::vector<VKPostModel> rows_;
    bool fetching_ = false, exhausted_ = false;
    int received_ = 0;
    HttpRequestId request_ = 0;
    IHttp* http_ = nullptr;
};
