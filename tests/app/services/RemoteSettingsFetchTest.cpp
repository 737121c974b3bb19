/*
 * Runs the settings download and the test-group post against a fake HTTP client, from the creation
 * of the component to what it leaves behind. A test scripts an answer, adds the component to a new
 * object and steps frames so that the request and its completion can run. The client and the
 * address are static fields, so they are set before the component exists and cleared after the
 * test. Results are read from the recorded requests, PlayerPrefs, the component's fields and the
 * log.
 */
#include "app/services/ABManager.h"
#include "app/services/RemoteSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/web/FakeHttp.h"
#include "ServicesFixture.h"

namespace {

constexpr const char* kAddress = "https://content.example/configuration/2/settings.json";

class RemoteFetch : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The static pointer leads to a member of this fixture, so TearDown has to reset it before
        // the fixture is destroyed.
        RemoteSettings::Http = &http;
        RemoteSettings::SettingsAddress = kAddress;
    }
    void TearDown() override {
        RemoteSettings::Http = nullptr;
        RemoteSettings::SettingsAddress.clear();
        ServicesFixture::TearDown();
    }
    // The answer is tied to GET and to kAddress. A status of 0 together with an error text plays a
    // request that never reached a server.
    void Answer(long status, std::string body, std::string error = {}) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        http.SetResponse(HttpMethod::Get, kAddress, r);
    }
    RemoteSettings* Start() {
        auto* settings = GameObject::Create("RemoteSettings")->AddComponent<RemoteSettings>();
        Frames(3);
        return settings;
    }
    FakeHttp http;
};

TEST_F(RemoteFetch, ADocumentIsStoredAndReadBack) {
    // The array under later is there to show that an entry of another kind does not keep the rest
    // of the document from being stored.
    Answer(200, R"({"buildbattle": false, "onlineplay": true, "message": "Hi, all", "saledate": "03/02/2023",
                  "highlightonline": true, "later": [1, 2]})");
    RemoteSettings* settings = Start();
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].request.method, HttpMethod::Get);
    // Switches are stored as 1 or 0 under their name with rs_ in front. The default of -1 tells a
    // stored 0 from a value that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("rs_onlineplay", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("rs_buildbattle", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("rs_message", ""), "Hi, all");
    EXPECT_TRUE(settings->OnlinePlay) << "read back at once";
    EXPECT_TRUE(settings->HighlightOnline);
    EXPECT_FALSE(settings->BuildBattle);
    // The three numbers keep the order of the text, so 03/02/2023 gives 3, 2, 2023.
    EXPECT_EQ(settings->SaleDate, (RemoteSettings::Date{3, 2, 2023}));
}

TEST_F(RemoteFetch, BrokenAnswersKeepTheStoredValues) {
    struct Case {
        long status;
        const char* body;
        const char* error;
        const char* why;
    };
    // The last two answers are well-formed objects with status 200, so the type of a single value
    // is enough to count as broken.
    const Case cases[] = {
        {500, "", "", "an HTTP error"},
        {0, "", "Could not resolve host", "no network"},
        {200, "{\"onlineplay\": tru", "", "a cut-off document"},
        {200, "[true]", "", "no object"},
        {200, "{\"onlineplay\": \"yes\"}", "", "a switch that is text"},
        {200, "{\"message\": 5}", "", "a message that is a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes the component of the round before. While one instance lives, a new one removes
        // itself without fetching, and the case would test nothing.
        Engine::Reset();
        logs.clear();
        // Stored before Start, so the values are there to be read back when the answer brings
        // nothing usable.
        PlayerPrefs::SetInt("rs_onlineplay", 1);
        PlayerPrefs::SetString("rs_message", "kept");
        Answer(c.status, c.body, c.error);
        RemoteSettings* settings = Start();
        EXPECT_TRUE(settings->OnlinePlay);
        EXPECT_EQ(settings->Message, "kept");
        EXPECT_EQ(PlayerPrefs::GetInt("rs_onlineplay", 0), 1);
        bool error = false;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        for (const std::string& l : logs) error |= l.rfind("ERROR: ", 0) == 0;
        EXPECT_TRUE(error) << "logged as an error";
    }
}

TEST_F(RemoteFetch, NoAddressSendsNothingAndASecondInstanceFetchesNothing) {
    RemoteSettings::SettingsAddress.clear();
    Start();
    EXPECT_TRUE(http.requests().empty());

    RemoteSettings::SettingsAddress = kAddress;
    Answer(200, "{}");
    // Without the reset the instance created above would still be alive, and the next one would
    // remove itself instead of sending the single request expected below.
    Engine::Reset();
    RemoteSettings* first = Start();
    ASSERT_EQ(http.requests().size(), 1u);
    GameObject::Create("Second")->AddComponent<RemoteSettings>();
    Frames(2);
    EXPECT_EQ(http.requests().size(), 1u) << "the second removed itself before fetching";
    EXPECT_EQ(RemoteSettings::Instance(), first);
}

class ABTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ABManager::Http = &http;
        ABManager::ServerAddress = "https://ab.example/";
    }
    void TearDown() override {
        ABManager::Http = nullptr;
        ABManager::ServerAddress.clear();
        ServicesFixture::TearDown();
    }
    FakeHttp http;
};

TEST_F(ABTest, OnePostPerRunExactlyAsTheServerReadsIt) {
    HttpResponse ok;
    ok.status = 200;
    ok.body = R"({"result": true, "value": 2, "error": ""})";
    // The component has to append panel.php?post=testid to the server address, whose final slash
    // is part of the setting. Only this exact address gets the answer.
    http.SetResponse(HttpMethod::Post, "https://ab.example/panel.php?post=testid", ok);
    GameObject* go = GameObject::Create("ABManager");
    go->AddComponent<ABManager>();
    GameObject::Create("Another")->AddComponent<ABManager>();
    Frames(3);
    ASSERT_EQ(http.requests().size(), 1u) << "the second one removed itself";
    const HttpRequest& r = http.requests()[0].request;
    EXPECT_EQ(r.method, HttpMethod::Post);
    EXPECT_EQ(r.url, "https://ab.example/panel.php?post=testid");
    // Compared as text, not as parsed JSON, so an added space would already fail.
    EXPECT_EQ(r.body, R"({"id":"testid"})");
    EXPECT_EQ(r.contentType, "application/json");
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0].name, "cache-control");
    EXPECT_EQ(r.headers[0].value, "no-cache");
    EXPECT_TRUE(Logged("All OK"));
    EXPECT_TRUE(Logged("Status Code: 200"));
    // The answer carried the value 2, yet the variant is still 0. GetVariant reads the preference
    // named ab plus the test id, here abtestid, as the next lines show.
    EXPECT_EQ(ABManager::GetVariant("testid"), 0) << "the answer is not stored";
    PlayerPrefs::SetInt("abtestid", 3);
    EXPECT_EQ(ABManager::GetVariant("testid"), 3);
}

TEST_F(ABTest, ErrorsAreLoggedAndAnEmptyAddressSendsNothing) {
    HttpResponse refused;
    refused.status = 503;
    http.SetDefaultResponse(refused);
    GameObject::Create("ABManager")->AddComponent<ABManager>();
    Frames(3);
    EXPECT_TRUE(Logged("Error: HTTP 503"));

    Engine::Reset();
    // The first half has recorded a request, which would make the check for an empty list fail.
    http.ClearRequests();
    ABManager::ServerAddress.clear();
    GameObject::Create("ABManager")->AddComponent<ABManager>();
    Frames(3);
    EXPECT_TRUE(http.requests().empty());
}

}  // namespace
