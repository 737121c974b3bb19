/*
 * Exercises the event bus: named events call their listeners in the order they were added, and a
 * listener is tied to the bus by an explicit key, a Subscription token or an owning object.
 * Dispatch walks the chain as it stood at the start, yet skips a listener whose token is reset on
 * the way. Delayed dispatch and the play-time counter advance with Engine::Step, so tests move
 * time by hand. Each test gets a reset engine and its own preferences folder, and warnings are
 * collected from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/services/AnalyticsService.h"
#include "app/services/RatePromptPrefs.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

// Collects warnings so the "no key" message can be checked.
class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Stored preferences go to a folder of this test only.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("brickmor-bus-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dataDir_);
        // The new path has to be set before the unload, so that the next access loads preferences
        // from this test's folder rather than keeping values already in memory.
        Application::SetPersistentDataPath(dataDir_.string());
        PlayerPrefs::Unload();
        logToken_ = Application::AddLogCallback([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings_.emplace_back(message);
        });
        Debug::SetStderrEnabled(false);
    }
    void TearDown() override {
        Debug::SetStderrEnabled(true);
        // The callback captures this test object and must be gone before the object is.
        logToken_.Reset();
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Unload();
        std::filesystem::remove_all(dataDir_);
    }
    std::filesystem::path dataDir_;
    std::vector<std::string> warnings_;
    CallbackToken logToken_;
};

// Just its address is used. Both keys share this target and differ in the number alone, which is
// enough to make them separate listeners.
const int kTarget = 0;
const EventBus::ListenerKey kKeyA{&kTarget, 1};
const EventBus::ListenerKey kKeyB{&kTarget, 2};

}  // namespace

TEST_F(EventBusTest, DuplicatesAndRemovalOfTheLastOccurrence) {
    std::vector<std::string> calls;
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) { calls.push_back("A1"); });
    EventBus::AddListener("E", kKeyB, [&](const EventArgs&) { calls.push_back("B"); });
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) { calls.push_back("A2"); });
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B", "A2"})) << "added order, duplicates kept";

    calls.clear();
    // One call removes one entry: of A1, B, A2 it takes A2 and leaves A1, although both share the
    // key.
    EventBus::RemoveListener("E", kKeyA);
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B"})) << "the last occurrence goes";

    calls.clear();
    EventBus::RemoveListener("E", kKeyA);
    EventBus::RemoveListener("E", kKeyB);
    EventBus::DispatchEvent("E");
    EXPECT_TRUE(calls.empty());
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) { calls.push_back("again"); });
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"again"})) << "an emptied name works again";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(EventBusTest, UnknownNamesAndKeys) {
    EventBus::DispatchEvent("NeverRegistered");  // silent
    EXPECT_TRUE(warnings_.empty());
    // An unknown name is reported on removal, though not on dispatch; an unknown key under a known
    // name, further down, is not reported either.
    EventBus::RemoveListener("NeverRegistered", kKeyA);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0], "no key NeverRegistered registered in eventbus");

    int calls = 0;
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) { ++calls; });
    EventBus::RemoveListener("E", kKeyB);  // not in the chain: nothing changes, nothing logged
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(EventBusTest, DispatchUsesTheChainAsItWasWhenItBegan) {
    std::vector<std::string> calls;
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) {
        calls.push_back("first");
        EventBus::AddListener("E", kKeyB, [&](const EventArgs&) { calls.push_back("late"); });
    });
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "a listener added during dispatch waits";
    calls.clear();
    // The first listener adds another "late" each time it runs, so it has to go before the second
    // dispatch for the result to hold a single entry.
    EventBus::RemoveListener("E", kKeyA);
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, PayloadReachesListenersByType) {
    std::string seen;
    Subscription sub = EventBus::AddListener("NewErrorMessage", [&](const EventArgs& e) {
        if (const auto* s = e.As<StringEventArgs>()) seen = s->Text;
        else seen = "<none>";
    });
    StringEventArgs args;
    args.Text = "Can't enter while loading";
    EventBus::DispatchEvent("NewErrorMessage", args);
    EXPECT_EQ(seen, "Can't enter while loading");
    EventBus::DispatchEvent("NewErrorMessage");
    EXPECT_EQ(seen, "<none>") << "no payload: As<T>() is null";
}

TEST_F(EventBusTest, ListenersEndWithTheirOwnerOrToken) {
    struct Owner final : Behaviour {};
    GameObject* go = GameObject::Create("owner");
    Owner* owner = go->AddComponent<Owner>();
    int ownerCalls = 0, tokenCalls = 0, laterCalls = 0;
    // Kept past the owner on purpose: the owner check alone must stop it.
    Subscription leaked = EventBus::AddListener("E", [&](const EventArgs&) { ++ownerCalls; }, owner);
    Subscription token = EventBus::AddListener("E", [&](const EventArgs&) { ++tokenCalls; });
    // The first listener destroys the owner and ends the token in the middle of the dispatch.
    Subscription killer = EventBus::AddListener("Kill", [&](const EventArgs&) {
        DestroyImmediate(go);
        token.Reset();
    });
    Subscription later = EventBus::AddListener("Kill", [&](const EventArgs&) { ++laterCalls; });
    // Both listeners run once here, so the unchanged counts after Kill show that they were
    // stopped, not that they never worked.
    EventBus::DispatchEvent("E");
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(tokenCalls, 1);
    EventBus::DispatchEvent("Kill");
    EXPECT_EQ(laterCalls, 1);
    EventBus::DispatchEvent("E");
    EXPECT_EQ(ownerCalls, 1) << "a destroyed owner's listener is never called";
    EXPECT_EQ(tokenCalls, 1) << "a reset token's listener is never called";
    // The count is 0 although leaked is still held: an entry with a destroyed owner isn't counted.
    EXPECT_EQ(EventBus::ListenerCount("E"), 0u);
}

TEST_F(EventBusTest, TokenRemovalDuringDispatchSkipsThatListener) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener, whose lambda captures it by reference, and filled in
    // afterwards.
    Subscription second;
    Subscription first = EventBus::AddListener("E", [&](const EventArgs&) {
        calls.push_back("first");
        second.Reset();  // e.g. the second listener's owner is torn down by this event
    });
    second = EventBus::AddListener("E", [&](const EventArgs&) { calls.push_back("second"); });
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventBusTest, DelayedDispatchWaitsScaledTime) {
    std::vector<std::string> texts;
    Subscription sub = EventBus::AddListener("Later", [&](const EventArgs& e) {
        const auto* s = e.As<StringEventArgs>();
        texts.push_back(s ? s->Text : "<none>");
    });
    StringEventArgs args;
    args.Text = "kept by the bus";
    EventBus::DispatchDelayedEvent("Later", 0.5f, args);
    EventBus::DispatchDelayedEvent("Later", 0.1f);
    Engine::Step(0.05f);
    EXPECT_TRUE(texts.empty()) << "returns at once, nothing yet";
    // These steps bring the total to 0.25 s, past the 0.1 s event but short of the 0.5 s one; the
    // eight after them reach 0.65 s. Arrival follows the delay, not the order of the calls.
    for (int i = 0; i < 4; ++i) Engine::Step(0.05f);
    EXPECT_EQ(texts, (std::vector<std::string>{"<none>"}));
    for (int i = 0; i < 8; ++i) Engine::Step(0.05f);
    EXPECT_EQ(texts, (std::vector<std::string>{"<none>", "kept by the bus"}));
}

TEST_F(EventBusTest, SecondBusDestroysItsOwnObject) {
    int calls = 0;
    EventBus::AddListener("E", kKeyA, [&](const EventArgs&) { ++calls; });
    EventBus* first = EventBus::Instance();
    GameObject* other = GameObject::Create("SceneBus");
    // A second bus component must not take over the instance, or listeners registered earlier
    // would be cut off.
    other->AddComponent<EventBus>();
    Engine::Step(0.02f);  // the duplicate goes at the end of the frame
    EXPECT_EQ(EventBus::Instance(), first);
    EXPECT_EQ(GameObject::Find("SceneBus"), nullptr);
    EventBus::DispatchEvent("E");
    EXPECT_EQ(calls, 1) << "listeners of the first bus keep working";
}

TEST_F(EventBusTest, PlayTimeIsStoredEveryMinuteAndSentToAnalytics) {
    std::vector<int> minutes;
    auto previous = AnalyticsService::SetSink([&](std::string_view name, const AnalyticsService::Params& p) {
        if (name == "spent in game") minutes.push_back(std::get<int>(p.at("time")));
    });
    RatePromptPrefs::SetTimeSpent(120.0f);
    RatePromptPrefs::PendingSeconds = 59.9f;
    EventBus::Instance();
    // A step of zero length runs the update without adding time, so 59.9 s stays below the minute.
    Engine::Step(0.0f);
    EXPECT_TRUE(minutes.empty()) << "59.9 s pending stores nothing";
    // 59.9 + 0.2 = 60.1 s passes the minute: the total becomes 180.1 s, 180.1 / 60 rounded down
    // gives 3, and the pending time goes back to zero rather than keeping the 0.1 s.
    Engine::Step(0.2f);
    ASSERT_EQ(minutes.size(), 1u);
    EXPECT_EQ(minutes[0], 3) << "whole minutes of the new total (120 + 60.1 s)";
    EXPECT_NEAR(RatePromptPrefs::GetTimeSpent(), 180.1f, 1e-3f);
    EXPECT_EQ(RatePromptPrefs::PendingSeconds, 0.0f);
    EXPECT_EQ(EventBus::Instance()->MinutesSinceSave, 1);
    // The sink captures the local minutes by reference, so it must be replaced before the test
    // returns.
    AnalyticsService::SetSink(std::move(previous));
}
