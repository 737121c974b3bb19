#include "app/WebClients.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/web/IHttp.h"
#include "online/session/WebUploadHelper.h"
#include "saves/SaveManager.h"
#include "tests/engine/web/TestHttpServer.h"
#include "tests/engine/web/WebTestSupport.h"

namespace {

HttpResponse Get(IHttp& http, const std::string& url) {
    std::optional<HttpResponse> got;
    http.Get(url, [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
}

}  // namespace

// The room-save client reaches the local server, follows no redirect off the address it was given,
// and is taken back from the upload helper and the save service at shutdown.
TEST(WebClients, TheRoomSaveClientIsSharedFollowsNoRedirectAndIsTakenBack) {
    MainThreadQueue::Clear();
    TestHttpServer server;
    IHttp& http = WebClients::Install();
    EXPECT_EQ(WebUploadHelper::Http, &http);
    EXPECT_EQ(SaveManager::Instance().Http, &http);
    EXPECT_EQ(&WebClients::Install(), &http) << "one client a run";

    const HttpResponse hello = Get(http, server.Url("/hello"));
    EXPECT_TRUE(hello.ok()) << hello.error;
    EXPECT_EQ(hello.body, "hello");
    const HttpResponse moved = Get(http, server.Url("/redirect"));
    EXPECT_FALSE(moved.ok() && moved.body == "hello") << "a room save is fetched only where its address says";

    WebClients::Shutdown();
    EXPECT_EQ(WebUploadHelper::Http, nullptr);
    EXPECT_EQ(SaveManager::Instance().Http, nullptr);
}
