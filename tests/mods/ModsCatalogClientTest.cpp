/*
 * Drives the mods catalogue client against a fake HTTP layer that records requests and returns
 * canned responses. The base and store addresses are static, so the fixture sets them before each
 * test and clears them after it. Results reach the callbacks through the main thread queue, which
 * a test drains before it looks at them.
 */
#include <gtest/gtest.h>

#include "engine/platform/MainThreadQueue.h"
#include "engine/web/FakeHttp.h"
#include "mods/ModsCatalog.h"
#include "mods/ModsCatalogClient.h"

namespace {

class ModsCatalogClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModsCatalogClient::BaseUrl = "http://127.0.0.1:8890/mods/";
        ModsCatalogClient::StoreUrl = "https://store.example/mods/";
    }
    void TearDown() override {
        ModsCatalogClient::BaseUrl.clear();
        ModsCatalogClient::StoreUrl.clear();
        // Drops callbacks that a test left undelivered, so none runs later with references to that
        // test's locals.
        MainThreadQueue::Clear();
    }
    FakeHttp http;
};

}  // namespace

TEST_F(ModsCatalogClientTest, ListAddressesWriteLimitOffsetSortAndDirection) {
    // With limit 10, offset 20 and 0.25 as the last argument, the path ends in 10/20/1/1 and t is
    // written with six decimals.
    const std::string url = ModsCatalogClient::ListUrl(10, 20, 1, 1, 0.25);
    EXPECT_EQ(url, "http://127.0.0.1:8890/mods/list/10/20/1/1?t=0.250000");

    ModsCatalogClient client(&http);
    client.RequestList(10, 20, 1, 1, [](const ModsCatalog&) {}, [](const std::string&) {});
    ASSERT_EQ(http.requests().size(), 1u);
    // RequestList picks the value of t itself, so only the part before it can be compared.
    EXPECT_TRUE(http.requests()[0].request.url.starts_with("http://127.0.0.1:8890/mods/list/10/20/1/1?t="))
        << http.requests()[0].request.url;
}

TEST_F(ModsCatalogClientTest, AnswersParseWithoutRegardToCaseAndBadOnesReachTheErrorCallback) {
    // `answer` tells which callback must fire. The refused counts are -1 and 3000000000, which is
    // above the 32-bit limit of 2147483647. The last row has a readable body, so only its status
    // 500 can refuse it.
    struct Case {
        const char* body;
        long status;
        bool answer;
        int count;
    } cases[] = {
        {R"({"Mods":[{"ID":"m1","Title":"One","LastUpdate":1700000000000000000,"likes":3}],"COUNT":21})", 200, true, 21},
        {R"({"mods":[],"count":0})", 200, true, 0},
        {R"({"mods":[], "count":-1})", 200, false, 0},
        {R"({"mods":[], "count":3000000000})", 200, false, 0},
        {"<html>oops</html>", 200, false, 0},
        {R"({"mods":[]})", 500, false, 0},
    };
    for (const Case& c : cases) {
        http.SetDefaultResponse(HttpResponse{c.status, c.body, {}, {}});
        std::optional<ModsCatalog> got;
        std::string error;
        ModsCatalogClient(&http).RequestList(10, 0, 2, 0, [&](const ModsCatalog& m) { got = m; },
                                             [&](const std::string& e) { error = e; });
        // The client was a temporary and is already gone here, so delivery must not depend on it.
        // Draining inside the loop also keeps got and error alive for the callbacks that refer to
        // them.
        MainThreadQueue::Drain();
        EXPECT_EQ(got.has_value(), c.answer) << c.body;
        // Together with the line above this means exactly one outcome: a catalogue and no error,
        // or an error and no catalogue.
        EXPECT_EQ(error.empty(), c.answer) << c.body;
        if (got) {
            EXPECT_EQ(got->count, c.count);
        }
    }
    const auto one = ModsCatalog::Parse(R"({"mods":[{"id":"m1","title":"One","lastupdate":1700000000000000000,"likes":3}]})");
    ASSERT_TRUE(one && one->mods.size() == 1);
    // The value is far beyond 32 bits and must come through to the last digit.
    EXPECT_EQ(one->mods[0].lastupdate, 1700000000000000000);
    EXPECT_EQ(one->mods[0].likes, 3);
}

TEST_F(ModsCatalogClientTest, ReportsAndArchiveAddressesEscapeTheIdAsOneSegment) {
    ModsCatalogClient client(&http);
    client.ReportDownload("m1");
    client.ReportLike("a/b");
    client.ReportDislike("..");
    ASSERT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(http.requests()[0].request.url, "http://127.0.0.1:8890/mods/download/m1");
    // The slash becomes %2F, so the id cannot add a path segment. Dots are unreserved in URLs, so
    // ".." is left as it is.
    EXPECT_EQ(http.requests()[1].request.url, "http://127.0.0.1:8890/mods/like/a%2Fb");
    EXPECT_EQ(http.requests()[2].request.url, "http://127.0.0.1:8890/mods/dislike/..");
    // The archive address is built on StoreUrl, not BaseUrl, and uses the escaped id twice: as
    // folder and as file name.
    EXPECT_EQ(ModsCatalogClient::GetModZipUrl("cool mod"), "https://store.example/mods/cool%20mod/cool%20mod.zip");
}

TEST_F(ModsCatalogClientTest, WithoutAServiceNothingIsAskedAndTheListSaysWhy) {
    ModsCatalogClient::BaseUrl.clear();
    std::string error;
    ModsCatalogClient(&http).RequestList(10, 0, 2, 0, [](const ModsCatalog&) {}, [&](const std::string& e) { error = e; });
    // A report has no error callback, so without a base address it is dropped silently, while the
    // list request must call its own.
    ModsCatalogClient(&http).ReportLike("m1");
    MainThreadQueue::Drain();
    EXPECT_TRUE(http.requests().empty());
    EXPECT_FALSE(error.empty());
}
