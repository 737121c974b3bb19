/*
 * Drives the tracker that turns each step's touching pairs into enter, stay and exit events, with
 * no physics world involved. Every Update call stands for one step and is judged against what the
 * tracker kept from earlier calls, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/detail/ContactTracker.h"

namespace {

using detail::ContactEvent;
using detail::ContactKey;
using detail::ContactPhase;
using detail::ContactTracker;

struct Seen {
    uint64_t key;
    ContactPhase phase;
    bool operator==(const Seen&) const = default;
};

// The keys are a copy, so Update may reorder them without changing the caller's list.
std::vector<Seen> StepOnce(ContactTracker& t, std::vector<uint64_t> keys) {
    std::vector<ContactEvent> events;
    t.Update(keys, events);
    std::vector<Seen> out;
    for (const ContactEvent& e : events) out.push_back({e.key, e.phase});
    return out;
}

TEST(ContactTracker, EnterStayExitAcrossSteps) {
    ContactTracker t;
    const uint64_t ab = ContactKey(1, 2), ac = ContactKey(3, 1), bc = ContactKey(2, 3);
    EXPECT_EQ(ab, ContactKey(2, 1)) << "the order of the two colliders does not matter";
    struct StepCase {
        std::vector<uint64_t> touching;
        std::vector<Seen> want;
        const char* why;
    };
    // The expected events follow key order, with an exit placed between a stay and an enter in the
    // third step, not gathered at the end.
    const StepCase steps[] = {
        {{ab, ab, ac}, {{ab, ContactPhase::Enter}, {ac, ContactPhase::Enter}}, "two new pairs, one seen twice"},
        {{ac, ab}, {{ab, ContactPhase::Stay}, {ac, ContactPhase::Stay}}, "both still touching, any order"},
        {{ab, bc}, {{ab, ContactPhase::Stay}, {ac, ContactPhase::Exit}, {bc, ContactPhase::Enter}}, "one left, one new"},
        {{}, {{ab, ContactPhase::Exit}, {bc, ContactPhase::Exit}}, "all apart"},
        {{}, {}, "nothing more"},
    };
    for (const StepCase& s : steps) {
        SCOPED_TRACE(s.why);
        EXPECT_EQ(StepOnce(t, s.touching), s.want);
    }
}

TEST(ContactTracker, EventsIndexTheSortedKeys) {
    ContactTracker t;
    // Given with the higher ids first, so an index into the unsorted list would pick the wrong
    // key.
    std::vector<uint64_t> keys{ContactKey(5, 6), ContactKey(1, 2)};
    std::vector<ContactEvent> events;
    t.Update(keys, events);
    ASSERT_EQ(events.size(), 2u);
    for (const ContactEvent& e : events) EXPECT_EQ(keys[e.current], e.key);
}

TEST(ContactTracker, ForgottenColliderRaisesNoExit) {
    ContactTracker t;
    StepOnce(t, {ContactKey(1, 2), ContactKey(3, 4)});
    // Drops the pair (1, 2) silently, while (3, 4) still gets its exit when the next step is
    // empty.
    t.Forget(2);
    EXPECT_EQ(StepOnce(t, {}), (std::vector<Seen>{{ContactKey(3, 4), ContactPhase::Exit}}));
}

}  // namespace
