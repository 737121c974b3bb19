#include <gtest/gtest.h>

#include "engine/net/TransformMotionSync.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

SyncState At(float x) {
    SyncState s;
    s.position = {x, 0, 0};
    return s;
}

// A character copy shows where its owner was 0.15 s before the newest snapshot arrived, and
// never guesses beyond it.
TEST(TransformMotionSync, ShowsTheStreamABackTimeLateAndHoldsTheNewest) {
    Engine::Reset();
    auto* sync = GameObject::Create("Character")->AddComponent<TransformMotionSync>();
    for (int i = 0; i <= 10; ++i) sync->Push(At(float(i)), 0.1f * float(i));  // 10 units a second
    struct Case {
        float now;
        float x;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, 8.5f, "0.15 s back, halfway between two snapshots"},
        {0.9f, 7.5f, "earlier"},
        {1.15f, 10, "at the newest"},
        {3.0f, 10, "held there, no extrapolation"},
        {-5.0f, 0, "before the oldest: the oldest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_NEAR(sync->Sample(c.now).position.x, c.x, 1e-4f);
    }
    // After a pause (standing still sends nothing) the move starts from the last pose, one send
    // interval before the new snapshot, not from long ago.
    sync->Push(At(11), 5.0f);
    EXPECT_NEAR(sync->Sample(5.1f).position.x, 10.5f, 1e-4f);
    EXPECT_EQ(sync->StateCount(), 12u);
    for (int i = 0; i < 40; ++i) sync->Push(At(0), 6.0f + 0.1f * float(i));
    EXPECT_EQ(sync->StateCount(), TransformMotionSync::kBufferSize);
    Engine::Reset();
}

}  // namespace
