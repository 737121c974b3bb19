/*
 * Checks how routines started on a Behaviour are resumed, joined and stopped as frames are stepped
 * by hand. The fixture resets the engine and creates one active host. A test then starts a
 * routine, advances time with Engine::Step and compares what the routine wrote through references
 * to the test's locals. Those locals must outlive the routine, so an endless one has to be stopped
 * or its host destroyed before the test returns. Timed callbacks made with Invoke and
 * InvokeRepeating are stepped the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace {

// Shared by the Host hooks and the Steps routine, so one list shows how routine resumes interleave
// with the frame's callbacks.
std::vector<std::string> gTrace;

class Host : public Behaviour {
public:
    void Update() override { gTrace.push_back("Update"); }
    void LateUpdate() override { gTrace.push_back("LateUpdate"); }
    void FixedUpdate() override { gTrace.push_back("FixedUpdate"); }
};

// Passes through three kinds of wait in turn. The fixed wait is reached after frame 2's fixed step
// has already run, so it resumes in frame 3, and the end-of-frame wait then completes within that
// same frame 3.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("start");
    co_await nullptr;
    out.push_back("next frame " + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    out.push_back(std::string("fixed ") + (Time::inFixedTimeStep() ? "in step" : "outside"));
    co_await WaitForEndOfFrame{};
    out.push_back("end of frame");
}

class SceneRoutine : public SceneTest {
protected:
    // The base SetUp resets the engine, so the host has to be created after it.
    void SetUp() override {
        SceneTest::SetUp();
        gTrace.clear();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(SceneRoutine, RunsToFirstWaitThenAtEachResumePoint) {
    // This is frame 1, which is why the routine later reports "next frame 2". With a zero delta it
    // leaves no time over for the fixed steps of the following frames.
    Engine::Step(0.0f);  // host started
    gTrace.clear();
    host->StartCoroutine(Steps(gTrace));
    EXPECT_EQ(gTrace, (std::vector<std::string>{"start"})) << "runs at once up to the first wait";
    Engine::Step(0.02f);  // frame 2: one fixed step, before the frame wait resumes
    Engine::Step(0.02f);  // frame 3
    const std::vector<std::string> want = {
        "start", "FixedUpdate", "Update", "next frame 2", "LateUpdate",  // frame 2
        "FixedUpdate", "fixed in step", "Update", "LateUpdate", "end of frame"};
    EXPECT_EQ(gTrace, want);
}

// The stage tells which wait has finished: 0 for none, 1 for the scaled wait, 2 for the realtime
// one. The second wait starts counting when the first ends, so earlier real time does not shorten
// it.
Routine WaitScaled(int& stage, float seconds) {
    co_await WaitForSeconds{seconds};
    stage = 1;
    co_await WaitForSecondsRealtime{seconds};
    stage = 2;
}

TEST_F(SceneRoutine, ScaledWaitsStopWithTimeScaleRealtimeWaitsDoNot) {
    int stage = 0;
    host->StartCoroutine(WaitScaled(stage, 0.1f));
    Time::SetTimeScale(0.0f);
    // Ten frames pass 0.5 s of unscaled time, five times the requested wait, yet add nothing to
    // scaled time.
    for (int i = 0; i < 10; ++i) Engine::Step(0.05f);
    EXPECT_EQ(stage, 0) << "no scaled time passes at timeScale 0";
    Time::SetTimeScale(1.0f);
    Engine::Step(0.05f);
    EXPECT_EQ(stage, 0);
    Engine::Step(0.05f);
    EXPECT_EQ(stage, 1) << "0.1 s of scaled time";
    Time::SetTimeScale(0.0f);
    Engine::Step(0.05f);
    EXPECT_EQ(stage, 1);
    Engine::Step(0.05f);
    EXPECT_EQ(stage, 2) << "unscaled time runs on at timeScale 0";
}

// The lambdas capture the caller's flag by reference, so a change made by the test between frames
// is seen at the next check.
Routine WaitPredicates(bool& flag, int& stage) {
    co_await WaitUntil{[&] { return flag; }};
    stage = 1;
    co_await WaitWhile{[&] { return flag; }};
    stage = 2;
    co_await WaitUntil{[] { return true; }};
    stage = 3;  // already true: no suspension
}

TEST_F(SceneRoutine, PredicateWaits) {
    bool flag = false;
    int stage = 0;
    host->StartCoroutine(WaitPredicates(flag, stage));
    Engine::Step(0.02f);
    EXPECT_EQ(stage, 0);
    flag = true;
    Engine::Step(0.02f);
    EXPECT_EQ(stage, 1);
    // The flag is still true, so WaitUntil has finished but WaitWhile keeps holding the routine at
    // stage 1.
    Engine::Step(0.02f);
    EXPECT_EQ(stage, 1);
    flag = false;
    // One frame moves the stage from 1 to 3: WaitWhile ends, and the last WaitUntil is already
    // true and does not suspend.
    Engine::Step(0.02f);
    EXPECT_EQ(stage, 3);
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child start");
    co_await nullptr;
    out.push_back("child end");
}

// Awaiting Child runs it at once up to its own wait, so "child start" appears before
// StartCoroutine returns. The parent continues in the same frame in which the child ends.
Routine Parent(std::vector<std::string>& out) {
    out.push_back("parent start");
    co_await Child(out);
    out.push_back("parent after child");
}

// Waits on a routine that was started separately, through its handle, and does not start it again.
Routine Joiner(Coroutine other, std::vector<std::string>& out) {
    co_await other;
    out.push_back("joined");
}

TEST_F(SceneRoutine, NestedRoutineAndJoin) {
    std::vector<std::string> out;
    Coroutine parent = host->StartCoroutine(Parent(out));
    host->StartCoroutine(Joiner(parent, out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start"}));
    EXPECT_TRUE(parent.isRunning());
    // A single step resumes the child, which lets the parent finish, which in turn releases the
    // joiner.
    Engine::Step(0.02f);
    EXPECT_EQ(out, (std::vector<std::string>{"parent start", "child start", "child end", "parent after child", "joined"}));
    EXPECT_FALSE(parent.isRunning());
}

// Destroys its frame's locals when stopped; counts them.
struct Guard {
    int* count;
    explicit Guard(int* c) : count(c) {}
    // With copying ruled out, one routine frame adds exactly one to the count.
    Guard(const Guard&) = delete;
    ~Guard() { ++*count; }
};

// The loop has no exit, so the Guard is destroyed only when the routine's frame is destroyed from
// outside. The tick count is 1 on start and grows by one per resumed frame.
Routine Forever(int& ticks, int& destroyed) {
    Guard g(&destroyed);
    for (;;) {
        ++ticks;
        co_await nullptr;
    }
}

// Holds a Guard of its own besides the one in Forever, so stopping it must destroy two frames and
// count 2.
Routine NestedForever(int& ticks, int& destroyed) {
    Guard g(&destroyed);
    co_await Forever(ticks, destroyed);
}

// Runs the ways of stopping against a ticking routine. Ticks reach 1 on start and 2 after one
// frame. After the stop, a deferred destroy may still allow a third tick, but the second extra
// frame must not add a fourth.
TEST_F(SceneRoutine, StopsWithHostDeactivationDestroyAndStopCalls) {
    struct Case {
        const char* why;
        void (*stop)(Host*, Coroutine);
        bool nested;
    };
    const Case cases[] = {
        {"object deactivated", [](Host* h, Coroutine) { h->gameObject()->SetActive(false); }, false},
        {"host destroyed at frame end", [](Host* h, Coroutine) { Destroy(h); }, false},
        {"object destroyed at once", [](Host* h, Coroutine) { DestroyImmediate(h->gameObject()); }, true},
        {"StopCoroutine", [](Host* h, Coroutine c) { h->StopCoroutine(c); }, true},
        {"StopAllCoroutines", [](Host* h, Coroutine) { h->StopAllCoroutines(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Gives the case a new engine, which also ends the host made in SetUp, so the loop works
        // with its own h.
        Engine::Reset();
        Host* h = GameObject::Create("host")->AddComponent<Host>();
        int ticks = 0, destroyed = 0;
        Coroutine co = h->StartCoroutine(c.nested ? NestedForever(ticks, destroyed) : Forever(ticks, destroyed));
        Engine::Step(0.02f);
        EXPECT_EQ(ticks, 2);
        c.stop(h, co);
        Engine::Step(0.02f);
        Engine::Step(0.02f);
        EXPECT_LE(ticks, 3) << "at most the frame of a deferred destroy";
        EXPECT_EQ(destroyed, c.nested ? 2 : 1) << "the routine's frames are destroyed";
        // The handle may be asked even after its host is gone, and then reports not running.
        EXPECT_FALSE(co.isRunning());
    }
}

// Disabling the component differs from deactivating its object: the routine still ticks, from 1 on
// start to 2 after the frame.
TEST_F(SceneRoutine, DisablingTheHostDoesNotStopRoutines) {
    int ticks = 0, destroyed = 0;
    host->StartCoroutine(Forever(ticks, destroyed));
    host->SetEnabled(false);
    Engine::Step(0.02f);
    EXPECT_EQ(ticks, 2);
    DestroyImmediate(host->gameObject());  // the routine writes to this test's locals
    EXPECT_EQ(destroyed, 1);
}

TEST_F(SceneRoutine, StartOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    int ticks = 0, destroyed = 0;
    // Calling Forever only creates the routine; its body waits for StartCoroutine to run it. A
    // refused start therefore leaves ticks at 0, constructs no Guard and returns an empty handle.
    Coroutine co = host->StartCoroutine(Forever(ticks, destroyed));
    EXPECT_FALSE(co);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(destroyed, 0) << "never started, so its body never ran";
    EXPECT_TRUE(LoggedErrorContaining("inactive"));
}

// The stop call comes from inside the running body, whose frame cannot be destroyed until it
// suspends. The first increment therefore still happens and the second does not.
Routine SelfStopping(Host* h, int& after) {
    h->StopAllCoroutines();
    ++after;  // runs on to the next wait, then ends
    co_await nullptr;
    ++after;
}

TEST_F(SceneRoutine, RoutineStoppingItselfEndsAtItsNextWait) {
    int after = 0;
    host->StartCoroutine(SelfStopping(host, after));
    Engine::Step(0.02f);
    EXPECT_EQ(after, 1);
}

// Waits first, so the exception is raised inside Engine::Step rather than inside StartCoroutine.
Routine Throwing() {
    co_await nullptr;
    throw std::runtime_error("routine failed");
}

TEST_F(SceneRoutine, ExceptionIsLoggedAndStopsTheRoutine) {
    Coroutine co = host->StartCoroutine(Throwing());
    Engine::Step(0.02f);
    EXPECT_FALSE(co.isRunning());
    EXPECT_TRUE(LoggedErrorContaining("routine failed"));
}

TEST_F(SceneRoutine, InvokeAndInvokeRepeating) {
    int once = 0, repeated = 0;
    host->Invoke([&] { ++once; }, 0.1f);
    // The first call is due at 0.05 s and later ones 0.1 s apart, at 0.15, 0.25 and 0.35, counted
    // from due time to due time and not from the frame that ran them.
    host->InvokeRepeating([&] { ++repeated; }, 0.05f, 0.1f);
    EXPECT_TRUE(host->IsInvoking());
    for (int i = 0; i < 4; ++i) Engine::Step(0.02f);  // 0.08
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeated, 1);
    Engine::Step(0.02f);  // 0.10
    EXPECT_EQ(once, 1);
    // The 0.25 s frame stays below the default cap of 1/3 s, so its full length counts.
    Engine::Step(0.25f);  // 0.35: calls due at 0.15, 0.25, 0.35 all run
    EXPECT_EQ(repeated, 4) << "no drift, catches up inside a long frame";
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    Engine::Step(0.5f);
    EXPECT_EQ(repeated, 4);

    // A repeat rate of zero is refused with a logged error, and nothing is left scheduled.
    host->InvokeRepeating([&] { ++repeated; }, 0.0f, 0.0f);
    EXPECT_TRUE(LoggedErrorContaining("rate"));
    EXPECT_FALSE(host->IsInvoking());
}

}  // namespace
