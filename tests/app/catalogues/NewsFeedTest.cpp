/*
 * Serves canned JSON pages from a fake HTTP client, opens the news panel through its menu button
 * and checks the rows, the status text and the requests sent. Page files an answer under the exact
 * address that Url builds, so page size, offset and cache breaker all have to agree with what the
 * list asks for. Answers are registered before Open, because its click and frames already load the
 * first page. After that the tests step frames by hand and read http.requests() to see what was
 * asked for and in which order.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/NewsFeedClient.h"
#include "app/catalogues/CatalogueSettings.h"
#include "app/catalogues/VKFeedScrollView.h"
#include "app/catalogues/VKPostItem.h"
#include "app/catalogues/WebImage.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/web/FakeHttp.h"
#include "tests/app/menus/MenuFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFeed = "http://127.0.0.1:9/feed/";

// The app reaches the fake client by its address, so TearDown clears that pointer while the member
// still exists.
class NewsScreen : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        CatalogueSettings::Http = &http;
        CatalogueSettings::NewsUrl = kFeed;
        // Fixed at the same 0.5 that Url passes to ListUrl; with a changing number the expected
        // addresses could not be worked out in advance.
        NewsFeedClient::CacheBreaker = [] { return 0.5; };
    }
    void TearDown() override {
        // Callbacks still queued are dropped first, so none runs later against a test that has
        // ended.
        MainThreadQueue::Clear();
        CatalogueSettings::Http = nullptr;
        CatalogueSettings::NewsUrl.clear();
        NewsFeedClient::CacheBreaker = nullptr;
        MenuFixture::TearDown();
    }
    static std::string Url(int n, int offset) { return NewsFeedClient::ListUrl(kFeed, n, offset, 0.5); }
    // Posts first..first+n-1 of a server holding `count`; post 0 has three pictures.
    void Page(int n, int offset, int posts, int count) {
        // n and offset choose the address, posts the number of entries in the body, so a short
        // last page can be built: Page(10, 20, 5, 25) answers a request for ten posts with the ids
        // 20 to 24.
        std::string body = "{\"count\":" + std::to_string(count) + ",\"posts\":[";
        for (int i = 0; i < posts; ++i) {
            const std::string id = std::to_string(offset + i);
            body += (i ? "," : "") + std::string(R"({"id":")") + id + R"(","author":"a)" + id +
                    R"(","images":["http://127.0.0.1:9/p1.png","http://127.0.0.1:9/p2.png","http://127.0.0.1:9/p3.png"],"doc":"http://127.0.0.1:9/doc)" + id + "\"}";
        }
        http.SetResponse(HttpMethod::Get, Url(n, offset), HttpResponse{200, body + "]}", {}, {}});
    }
    // Pictures and attachments pass through the same client, so the addresses are filtered to the
    // page requests, in the order they were made.
    std::vector<std::string> ListRequests() const {
        std::vector<std::string> urls;
        for (const auto& r : http.requests())
            if (r.request.url.find("/list/") != std::string::npos) urls.push_back(r.request.url);
        return urls;
    }
    void Steps(int n = 4) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    VKFeedScrollView* Open(int capacity = 200) {
        Visit();
        Transform* panel = GameObject::Find("MenuCanvas")->transform()->Find("NewsCanvas");
        // Set before the click, since the capacity already shapes the size of the second page
        // request.
        panel->Find("NewsList")->gameObject()->GetComponent<VKFeedScrollView>()->totalCapacity = capacity;
        Click("NewsButton");
        Steps();
        EXPECT_TRUE(Shown("NewsCanvas"));
        return GameObject::Find("NewsList")->GetComponent<VKFeedScrollView>();
    }
    // The list recycles its row objects, so child order says nothing about which post a row shows
    // and hidden rows may hold old data. The row is found by its save name, "vk-feed-" plus the
    // id; null means post 0 is not on screen.
    static VKPostItem* FirstPost() {
        Transform* content = GameObject::Find("NewsListContent")->transform();
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* item = content->GetChild(i)->gameObject()->GetComponent<VKPostItem>();
                item && item->gameObject()->activeSelf() && item->SaveName == "vk-feed-0")
                return item;
        return nullptr;
    }

    FakeHttp http;
};

}  // namespace

TEST_F(NewsScreen, PagesLoadAheadOfTheViewUntilTheServerHasNoMore) {
    Page(10, 0, 10, 25);
    Page(10, 10, 10, 25);
    Page(10, 20, 5, 25);
    VKFeedScrollView* feed = Open();
    ASSERT_TRUE(feed);
    Steps();
    // Two pages are there before any scrolling, 10 + 10 = 20 rows. The assert also guards the two
    // index reads below.
    ASSERT_GE(ListRequests().size(), 2u);
    EXPECT_EQ(ListRequests()[0], Url(10, 0));
    EXPECT_EQ(ListRequests()[1], Url(10, 10));
    EXPECT_EQ(feed->rows().size(), 20u);
    EXPECT_EQ(TextOf("NewsStatus"), "20 items");

    // Row 19 is the last one loaded, so showing it calls for the page at offset 20. Its five posts
    // bring the rows to 25, the server's count.
    feed->List->ScrollToIndex(19);
    Steps(6);
    ASSERT_EQ(ListRequests().size(), 3u);
    EXPECT_EQ(ListRequests()[2], Url(10, 20));
    EXPECT_EQ(feed->rows().size(), 25u);
    EXPECT_EQ(TextOf("NewsStatus"), "25 items (server has no more)");
    feed->List->ScrollToIndex(24);
    Steps(6);
    EXPECT_EQ(ListRequests().size(), 3u) << "no request after the last post";
}

TEST_F(NewsScreen, TheCapacityCapsTheRowsAndAFailedPageStopsTheList) {
    Page(10, 0, 10, 100);
    // With 15 allowed and 10 loaded, the second request should ask for 5. The full page at the
    // same offset is registered as well, so a request that ignored the cap would get its answer
    // and show up as too many rows.
    Page(5, 10, 5, 100);
    Page(10, 10, 10, 100);
    VKFeedScrollView* feed = Open(15);
    Steps();
    feed->List->ScrollToIndex(14);
    Steps(6);
    EXPECT_EQ(feed->rows().size(), 15u);
    EXPECT_EQ(ListRequests().back(), Url(5, 10));

    // Lowering the capacity cuts rows already loaded, 15 down to 12. The server's count is 100, so
    // the status does not say that it has no more.
    feed->UpdateCapacity(12);
    EXPECT_EQ(feed->rows().size(), 12u);
    EXPECT_EQ(TextOf("NewsStatus"), "12 items");

    // A second visit with a broken server: the error text, then silence.
    http.ClearRequests();
    // Takes the place of the good first page under the same address. Status 0 with an error text
    // stands for a request that got no HTTP answer.
    http.SetResponse(HttpMethod::Get, Url(10, 0), HttpResponse{0, "", {}, "Could not connect"});
    Open();
    Steps(6);
    EXPECT_EQ(TextOf("NewsStatus"), "Could not connect");
    // Ten frames have passed since the click, enough for a retry to be seen.
    EXPECT_EQ(ListRequests().size(), 1u);
}

TEST_F(NewsScreen, PicturesPageBothWaysAndOpenLoadsTheAttachedLevel) {
    Page(10, 0, 1, 1);
    // A real slot file is written and its bytes are served as post 0's attachment, so that opening
    // the post has a level to load.
    WriteSlot("fixture_5_bms.txt", "BigWorld");
    std::ifstream in(dir / "fixture_5_bms.txt", std::ios::binary);
    std::stringstream level;
    level << in.rdbuf();
    http.SetResponse(HttpMethod::Get, "http://127.0.0.1:9/doc0", HttpResponse{200, level.str(), {}, {}});
    fs::create_directories(WebImage::CacheFolder());
    std::ofstream(WebImage::CacheFolder() / "stale.img") << "x";
    Open();
    Steps();
    EXPECT_FALSE(fs::exists(WebImage::CacheFolder() / "stale.img")) << "the feed starts with an empty picture cache";
    VKPostItem* post = FirstPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(post->PageText->text(), "1 / 3");
    post->OnNextButton();
    EXPECT_EQ(post->PageText->text(), "2 / 3");
    post->OnNextButton();
    EXPECT_EQ(post->PageText->text(), "3 / 3");
    // Paging wraps at both ends: next on picture 3 gives 1, previous on picture 1 gives 3.
    post->OnNextButton();
    EXPECT_EQ(post->PageText->text(), "1 / 3");
    post->OnPrevButton();
    EXPECT_EQ(post->PageText->text(), "3 / 3");

    ASSERT_TRUE(UiEvents::Click(post->OpenButton.get()));
    Steps();
    // The attachment is stored as a slot under the post's save name, and that name becomes the
    // current one.
    EXPECT_TRUE(fs::is_regular_file(dir / "vk-feed-0_5_bms.txt"));
    EXPECT_EQ(SaveManager::Instance().SaveName, "vk-feed-0");
    EXPECT_FALSE(loaded.empty());
    EXPECT_NE(std::find(adverts.begin(), adverts.end(), "loadingworld_vkfeed"), adverts.end());
    EXPECT_NE(std::find(adverts.begin(), adverts.end(), "vkfeedopen"), adverts.end());
}

TEST_F(NewsScreen, PostsWithoutPicturesOrAUsableAttachmentOfferNothingToPageOrOpen) {
    // Each post fails in its own way: no pictures and no attachment, an id that holds a path, and
    // an attachment that is not an http address.
    http.SetResponse(HttpMethod::Get, Url(10, 0), HttpResponse{200, R"({"count":3,"posts":[
        {"id":"0","author":"a","images":[],"doc":""},
        {"id":"../x","author":"b","images":["http://127.0.0.1:9/p.png"],"doc":"http://127.0.0.1:9/d"},
        {"id":"2","author":"c","images":["http://127.0.0.1:9/p.png"],"doc":"file:///etc/passwd"}]})", {}, {}});
    VKFeedScrollView* feed = Open();
    Steps();
    ASSERT_EQ(feed->rows().size(), 3u);
    Transform* content = GameObject::Find("NewsListContent")->transform();
    int seen = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        auto* item = content->GetChild(i)->gameObject()->GetComponent<VKPostItem>();
        if (!item || !item->gameObject()->activeSelf()) continue;
        ++seen;
        EXPECT_FALSE(item->OpenButton->gameObject()->activeSelf()) << item->SaveName;
        EXPECT_FALSE(item->NextButton->gameObject()->activeSelf()) << item->SaveName;
        // The handlers are called directly although their buttons are hidden; they have to do
        // nothing on their own account.
        item->OnNextButton();
        item->OnOpenButton();
    }
    // The list may show fewer rows than it holds, but with none seen the loop above would have
    // checked nothing.
    EXPECT_GE(seen, 1);
    Steps();
    for (const auto& r : http.requests()) EXPECT_EQ(r.request.url.find("/d"), std::string::npos) << r.request.url;
    EXPECT_TRUE(loaded.empty());
}
