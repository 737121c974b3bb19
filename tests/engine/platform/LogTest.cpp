/*
 * Checks how Debug hands messages to callbacks, stderr and the log file, and how MainThreadQueue
 * holds jobs until Drain runs them. The stderr switches, the log file and the queue are shared by
 * the whole process, so tests turn the output back on and clear the queue before using it. A
 * callback is heard for as long as its CallbackToken lives. Tests with threads join them before
 * they read the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/MainThreadQueue.h"
#include "TempDir.h"

namespace {

// Holds copies of a callback's arguments, so they can be checked after the logging call has
// returned.
struct Logged {
    std::string message;
    std::string stack;
    LogType type;
};

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(DebugLog, CallbacksGetMessageTypeAndStackUntilTheTokenEnds) {
    Debug::SetStderrEnabled(false);
    std::vector<Logged> got;
    {
        // The token lives only inside these braces. Six calls are made within them, but the
        // assertion that holds logs nothing, so five entries arrive, and the message logged after
        // the braces must not add a sixth.
        CallbackToken token = Application::AddLogCallback(
            [&](const std::string& m, const std::string& s, LogType t) { got.push_back({m, s, t}); });
        Debug::Log("hello");
        Debug::LogWarning("careful");
        Debug::LogError("broken");
        Debug::LogException(std::runtime_error("boom"));
        Debug::Assert(true, "fine");
        Debug::Assert(false, "x > 0");
    }
    Debug::Log("after the token is gone");
    Debug::SetStderrEnabled(true);

    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, "hello");
    EXPECT_EQ(got[0].type, LogType::Log);
    EXPECT_EQ(got[1].type, LogType::Warning);
    EXPECT_EQ(got[2].type, LogType::Error);
    EXPECT_EQ(got[3].type, LogType::Exception);
    EXPECT_NE(got[3].message.find("boom"), std::string::npos);
    EXPECT_EQ(got[4].type, LogType::Assert);
    EXPECT_EQ(got[4].message, "Assertion failed: x > 0");
    EXPECT_FALSE(got[2].stack.empty());
}

TEST(DebugLog, ACallbackThatLogsDoesNotRecurseAndMayRemoveItself) {
    Debug::SetStderrEnabled(false);
    int calls = 0;
    // Declared before the callback is added, because the lambda captures it by reference and
    // resets it while it is being called.
    CallbackToken token;
    token = Application::AddLogCallback([&](const std::string&, const std::string&, LogType) {
        ++calls;
        Debug::LogError("logged from inside a callback");
        token.Reset();
    });
    Debug::Log("one");
    Debug::Log("two");
    Debug::SetStderrEnabled(true);
    // A nested call from LogError would make this at least 2, and so would "two" if the reset had
    // not worked.
    EXPECT_EQ(calls, 1);
}

TEST(DebugLog, ManyThreadsLogWithoutLosingMessages) {
    Debug::SetStderrEnabled(false);
    // Atomic, so the count stays right even if callbacks run on several threads at once.
    std::atomic<int> count{0};
    CallbackToken token =
        Application::AddLogCallback([&](const std::string&, const std::string&, LogType) { count.fetch_add(1); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Debug::Log("x");
        });
    }
    for (auto& th : threads) th.join();
    Debug::SetStderrEnabled(true);
    // 8 threads times 200 messages.
    EXPECT_EQ(count.load(), 1600);
}

TEST(MainThreadQueueTest, RunsPostsFromOtherThreadsInOrderOnDrain) {
    MainThreadQueue::Clear();
    std::vector<int> order;
    std::thread worker([&] {
        // The index is captured by value, since the loop has moved on by the time the job runs.
        // The vector needs no lock: the worker only posts, and the pushes happen in Drain after
        // the join.
        for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before Drain";
    EXPECT_EQ(MainThreadQueue::Drain(), 100u);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(MainThreadQueueTest, JobPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadQueue::Clear();
    int runs = 0;
    // A named std::function, because a lambda has no name by which it could post itself again.
    std::function<void()> again = [&] {
        ++runs;
        MainThreadQueue::Post(again);
    };
    MainThreadQueue::Post(again);
    // Drain must stop at the jobs that were waiting when it began. If it ran until the queue was
    // empty, this job would keep it going for ever.
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThreadQueue::pendingCount(), 1u);
    // The job still waiting refers to locals of this test, so it must not survive into a later
    // Drain.
    MainThreadQueue::Clear();
}

TEST(MainThreadQueueTest, ThrowingJobIsLoggedAndTheRestStillRun) {
    MainThreadQueue::Clear();
    Debug::SetStderrEnabled(false);
    std::vector<LogType> types;
    CallbackToken token =
        Application::AddLogCallback([&](const std::string&, const std::string&, LogType t) { types.push_back(t); });
    bool ranAfter = false;
    // The throwing job goes first, so ranAfter proves that Drain carried on past it.
    MainThreadQueue::Post([] { throw std::runtime_error("job failed"); });
    MainThreadQueue::Post([&] { ranAfter = true; });
    MainThreadQueue::Drain();
    Debug::SetStderrEnabled(true);
    EXPECT_TRUE(ranAfter);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], LogType::Exception);
}

// The player's console shows warnings and errors only; the file holds every line, and the run
// before survives as the previous file.
TEST(DebugLog, QuietStderrAndALogFileThatKeepsTheRunBefore) {
    TempDir dir;
    const auto log = dir / "game.log", previous = dir / "game.prev.log";
    ASSERT_TRUE(Debug::OpenLogFile(log.string(), previous.string()));
    Debug::Log("first run");
    // The second opening stands for the next start of the game: the text so far goes to the
    // previous file and the log begins empty.
    ASSERT_TRUE(Debug::OpenLogFile(log.string(), previous.string()));
    Debug::SetStderrVerbose(false);
    // Capturing starts after "first run", so the console text holds only what the quiet setting
    // lets through. The file is not affected by that setting.
    testing::internal::CaptureStderr();
    Debug::Log("Multiblock Created");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    const std::string console = testing::internal::GetCapturedStderr();
    Debug::SetStderrVerbose(true);
    Debug::CloseLogFile();
    // Must not reach the file, whose exact content is compared below.
    Debug::Log("after closing");

    EXPECT_EQ(console, "[Warning] careful\n[Error] broken\n");
    EXPECT_EQ(ReadText(log), "Multiblock Created\n[Warning] careful\n[Error] broken\n");
    EXPECT_EQ(ReadText(previous), "first run\n");
}

TEST(DebugLog, ALogFileThatCannotBeWrittenSaysWhy) {
    TempDir dir;
    std::string error;
    // The parent folders do not exist, and opening the log must not create them.
    EXPECT_FALSE(Debug::OpenLogFile((dir / "no" / "such" / "game.log").string(), (dir / "prev.log").string(), &error));
    EXPECT_NE(error.find("game.log"), std::string::npos) << error;
    Debug::Log("still on stderr");
}
