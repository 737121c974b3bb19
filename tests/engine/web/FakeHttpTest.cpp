/*
 * Checks FakeHttp, which answers requests from responses set per method and URL, without a server.
 * Requests are recorded as they are made, while completions wait in MainThreadQueue until it is
 * drained, so a test can cancel or inspect in between. Downloads go the same way and write the
 * body to a file when the response is a success.
 */
#include "engine/web/FakeHttp.h"

#include <gtest/gtest.h>

#include <optional>

#include "WebTestSupport.h"
#include "engine/platform/Files.h"

TEST(FakeHttp, CannedResponsesByMethodAndUrlAndRecordedRequests) {
    MainThreadQueue::Clear();
    FakeHttp http;
    HttpResponse hello;
    hello.status = 200;
    hello.body = "rooms";
    http.SetResponse(HttpMethod::Get, "https://relay/rooms", hello);

    // Answers are collected in the order they arrive, which here matches the order of the two
    // requests.
    std::vector<HttpResponse> got;
    http.Get("https://relay/rooms", [&](const HttpResponse& r) { got.push_back(r); });
    http.PostRaw("https://relay/rooms", "x", "text/plain", [&](const HttpResponse& r) { got.push_back(r); });
    EXPECT_TRUE(got.empty()) << "like the real client, answers come on the next frame";
    MainThreadQueue::Drain();

    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].ok());
    EXPECT_EQ(got[0].body, "rooms");
    EXPECT_EQ(got[1].status, 404) << "another method is another route";
    // Both requests are recorded, including the one that had no response set.
    ASSERT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(http.requests()[1].request.method, HttpMethod::Post);
    EXPECT_EQ(http.requests()[1].request.body, "x");
}

TEST(FakeHttp, CancelSuppressesAndDownloadWritesOnlyOnSuccess) {
    MainThreadQueue::Clear();
    WebTempDir dir;
    FakeHttp http;
    HttpResponse file;
    file.status = 200;
    file.body = "save bytes";
    http.SetResponse(HttpMethod::Get, "https://relay/save", file);

    bool cancelledCalled = false;
    const HttpRequestId id =
        http.DownloadFile("https://relay/save", dir / "a.sav", nullptr, [&](const HttpResponse&) { cancelledCalled = true; });
    // Cancelled before the drain, so neither the callback nor the file write may happen.
    http.Cancel(id);

    std::optional<HttpResponse> ok, missing;
    std::uint64_t progress = 0;
    http.DownloadFile("https://relay/save", dir / "b.sav", [&](std::uint64_t r, std::uint64_t) { progress = r; },
                      [&](const HttpResponse& r) { ok = r; });
    http.DownloadFile("https://relay/none", dir / "c.sav", nullptr, [&](const HttpResponse& r) { missing = r; });
    MainThreadQueue::Drain();

    EXPECT_FALSE(cancelledCalled);
    EXPECT_FALSE(Files::Exists(dir / "a.sav"));
    // Fatal because the lines below dereference both optionals.
    ASSERT_TRUE(ok && missing);
    EXPECT_TRUE(ok->ok());
    // The final progress equals the body size: "save bytes" is 10 characters.
    EXPECT_EQ(progress, 10u);
    EXPECT_EQ(Files::ReadAllText(dir / "b.sav").value_or(""), "save bytes");
    EXPECT_FALSE(missing->ok());
    EXPECT_FALSE(Files::Exists(dir / "c.sav"));
}
