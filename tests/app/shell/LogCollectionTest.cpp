/*
 * Checks two consumers of log messages: a collector that gathers text in static storage and writes
 * it to Log.txt on SaveLog, and a sender that posts each message as a form over HTTP. The fixture
 * turns the logging preference into LogEnabled and LogDisabled events on the bus. The sending
 * tests extend the same fixture with a fake client that records requests, and alternate engine
 * frames with drains of the main-thread queue until nothing is queued or in flight.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/services/AppPrefs.h"
#include "app/services/LogOutputHandler.h"
#include "app/shell/LogsCollector.h"
#include "core/EventBus.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/web/FakeHttp.h"
#include "ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class LogCollection : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Debug::SetStderrEnabled(false);
        // The collected text is static and outlives the component that gathered it, so it is
        // cleared on both sides of a test.
        LogsCollector::ClearCollected();
        EventBus::Instance();
        AppPrefs::LoggingSwitched = [](bool on) { EventBus::DispatchEvent(on ? "LogEnabled" : "LogDisabled"); };
    }
    void TearDown() override {
        AppPrefs::LoggingSwitched = nullptr;
        LogsCollector::ClearCollected();
        Debug::SetStderrEnabled(true);
        ShellFixture::TearDown();
    }
    LogsCollector* AddCollector(const char* name = "Logs") {
        return GameObject::Create(name)->AddComponent<LogsCollector>();
    }
    // A missing file reads as an empty string, which then fails the content checks.
    std::string ReadLogFile() const {
        std::ifstream in(dir / "Log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LogCollection, OnlyWhatIsLoggedWhileSwitchedOnIsKeptAndEverySaveWritesItAll) {
    AddCollector();
    Engine::Step(0.02f);
    Debug::Log("before");
    AppPrefs::SetLoggingEnabled(true);
    Debug::Log("first");
    Debug::LogWarning("second");
    EventBus::DispatchEvent("SaveLog");
    const std::string once = ReadLogFile();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(once.rfind("[Log] first\n(stacktrace) ", 0), 0u) << once;
    EXPECT_NE(once.find("\n[Warning] second\n(stacktrace) "), std::string::npos);
    AppPrefs::SetLoggingEnabled(false);
    Debug::Log("while off");
    AppPrefs::SetLoggingEnabled(true);
    Debug::LogError("third");
    EventBus::DispatchEvent("SaveLog");
    const std::string twice = ReadLogFile();
    // Switching off pauses collecting without dropping what was gathered, and a save writes the
    // whole text again, not just the new part.
    EXPECT_EQ(twice.rfind(once, 0), 0u) << "the second file starts with the first";
    EXPECT_NE(twice.find("[Error] third\n"), std::string::npos);
    EXPECT_EQ(twice.find("while off"), std::string::npos);
    EXPECT_EQ(twice.find("before"), std::string::npos);
}

TEST_F(LogCollection, ASecondCollectorRemovesItselfAndTheTextKeepsItsNewestMegabyte) {
    AppPrefs::SetLoggingEnabled(true);
    LogsCollector* first = AddCollector("First");
    Engine::Step(0.02f);
    AddCollector("Second");
    Engine::Step(0.02f);
    // Looked up only after a frame has run, which leaves room for a removal that is deferred.
    EXPECT_FALSE(GameObject::Find("Second"));
    EXPECT_EQ(LogsCollector::Instance.get(), first);
    LogsCollector::ClearCollected();
    first->OnLogMessage("once", "", LogType::Log);
    // The whole text is compared, so a message recorded twice would show.
    EXPECT_EQ(LogsCollector::CollectedText(), "[Log] once\n(stacktrace) \n") << "an empty trace, one copy";

    const std::string line(1000, 'x');
    // A message takes at most 6 + 1004 + 1 + 22 = 1033 bytes, so 3000 of them make about 3
    // million, far over the limit.
    for (int i = 0; i < 3000; ++i) first->OnLogMessage(line + std::to_string(i), "at frame", LogType::Log);
    const std::string text = LogsCollector::CollectedText();
    // The text may run a quarter over the limit between cuts. The lower bound allows for about two
    // messages lost in cutting at a message's start, 2 × 1033 = 2066.
    EXPECT_LE(text.size(), LogsCollector::kMaxCollectedBytes * 5 / 4);
    EXPECT_GT(text.size(), LogsCollector::kMaxCollectedBytes - 2100);
    EXPECT_EQ(text.rfind("[Log] ", 0), 0u) << "cut at a whole message";
    EXPECT_NE(text.find(line + "2999\n(stacktrace) at frame\n"), std::string::npos);
    EXPECT_EQ(text.find("once"), std::string::npos);
}

class LogSending : public LogCollection {
protected:
    LogOutputHandler* AddSender(std::string endpoint) {
        auto* sender = GameObject::Create("Sender")->AddComponent<LogOutputHandler>();
        sender->Endpoint = std::move(endpoint);
        // The sender gets a plain pointer to the fixture's client, which is destroyed only after
        // TearDown has reset the engine.
        sender->Http = &http;
        return sender;
    }
    // Frames until nothing waits or is in flight.
    void Drain(LogOutputHandler* sender) {
        // The bound keeps a sender that never empties from hanging the run; the checks after it
        // then fail instead. Work posted to the main-thread queue runs after each frame, before
        // the next one.
        for (int i = 0; i < 100000 && (sender->Queued() || sender->InFlight()); ++i) {
            Engine::Step(0.001f);
            MainThreadQueue::Drain();
        }
    }
    static std::string Field(const FakeHttp::Recorded& r, const std::string& name) {
        for (const HttpFormField& f : r.request.fields)
            if (f.name == name) return f.value;
        // A missing field gives a marker, so it can't be mistaken for one that is present but
        // empty.
        return "<none>";
    }
    FakeHttp http;
};

TEST_F(LogSending, EachMessageIsOneFormInOrderWithOneRequestInFlight) {
    LogOutputHandler* sender = AddSender("https://logs.example/inputs/token/tag/game");
    Debug::Log("one");
    Debug::LogError("two");
    Engine::Step(0.02f);
    EXPECT_EQ(http.requests().size(), 1u) << "the second waits for the first's answer";
    Drain(sender);
    ASSERT_EQ(http.requests().size(), 2u);
    const char* names[] = {"LEVEL", "Message", "Stack_Trace", "Device_Model"};
    // The order of the fields is checked, not just their presence.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(http.requests()[0].request.fields[i].name, names[i]);
    EXPECT_EQ(Field(http.requests()[0], "LEVEL"), "Log");
    EXPECT_EQ(Field(http.requests()[0], "Message"), "one");
    EXPECT_EQ(Field(http.requests()[1], "LEVEL"), "Error");
    EXPECT_EQ(Field(http.requests()[1], "Message"), "two");
    EXPECT_EQ(Field(http.requests()[1], "Device_Model"), Application::deviceModel());
}

TEST_F(LogSending, ABurstStaysWithinTheQueueAndNothingGoesWithoutAnEndpoint) {
    LogOutputHandler* quiet = AddSender("");
    Debug::Log("nowhere");
    Engine::Step(0.02f);
    MainThreadQueue::Drain();
    EXPECT_TRUE(http.requests().empty());
    // With an empty endpoint the message is not held back for later either.
    EXPECT_EQ(quiet->Queued(), 0u);
    // Removed, with a frame for it to go, so that one sender alone takes the burst.
    Destroy(quiet->gameObject());
    Engine::Step(0.02f);

    LogOutputHandler* sender = AddSender("https://logs.example/inputs/token/tag/game");
    // Called directly with no frame in between, so nothing can leave the queue while it fills to
    // its limit. The survivors are the newest kMaxQueued messages, ending with 99999.
    for (int i = 0; i < 100000; ++i) sender->HandleLog("burst " + std::to_string(i), "", LogType::Log);
    EXPECT_EQ(sender->Queued(), LogOutputHandler::kMaxQueued);
    Drain(sender);
    ASSERT_EQ(http.requests().size(), LogOutputHandler::kMaxQueued);
    EXPECT_EQ(Field(http.requests().back(), "Message"), "burst 99999") << "the oldest are dropped";
}

// A client that logs as it sends, as a real one may.
class ChattyHttp final : public IHttp {
public:
    HttpRequestId Send(HttpRequest request, HttpCompletion done) override {
        // Logged in the middle of a send. A sender that picked this line up would queue a new
        // message for each one it posts and never go quiet.
        Debug::Log("posting " + request.url);
        return inner.Send(std::move(request), std::move(done));
    }
    HttpRequestId Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                           HttpCompletion done) override {
        return inner.Download(std::move(request), std::move(target), std::move(progress), std::move(done));
    }
    void Cancel(HttpRequestId id) override { inner.Cancel(id); }
    FakeHttp inner;
};

TEST_F(LogSending, WhatThePostPathLogsIsNotSentAgain) {
    ChattyHttp chatty;
    LogOutputHandler* sender = AddSender("https://logs.example/inputs/token/tag/game");
    sender->Http = &chatty;
    Debug::Log("one");
    Drain(sender);
    // Drain returns as soon as the queue is empty, so a few more frames give a late echo the
    // chance to appear.
    for (int i = 0; i < 5; ++i) {
        Engine::Step(0.02f);
        MainThreadQueue::Drain();
    }
    ASSERT_EQ(chatty.inner.requests().size(), 1u);
    EXPECT_EQ(Field(chatty.inner.requests()[0], "Message"), "one");
}

}  // namespace
