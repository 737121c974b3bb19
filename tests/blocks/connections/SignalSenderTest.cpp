/*
 * Sends through a switch into a recording pixel and compares the sender tag of the newest logged
 * value with the GUID of the switch's connection point. Each case gets a fresh switch, point and
 * log, sends twice, changes the point's identity, sends once more and expects the new tag on that
 * value.
 */
#include "../SignalScene.h"

#include <functional>

namespace {

using Delivery = SignalScene;

// A sender tags its values with its point's GUID and keeps the tag between sends: every way the point's
// identity can change after a send shows in the next value.
TEST_F(Delivery, TheTagFollowsEveryChangeOfThePointsGuidAfterASend) {
    struct Case {
        const char* how;
        std::function<Guid(Connection&)> change;  // gives the tag expected afterwards
    };
    const Case cases[] = {
        {"assigned a new GUID",
         [](Connection& c) {
             const Guid g = Guid::NewGuid();
             c.GUID = g;
             return g;
         }},
        {"given another point's GUID",
         [](Connection& c) {
             const SerializableGuid other(Guid::NewGuid());
             c.GUID = other;
             return other.ToGuid();
         }},
        {"read back from its text",
         [](Connection& c) {
             const Guid g = Guid::NewGuid();
             c.GUID.SetSerializedGuid(g.ToString());
             c.GUID.OnAfterDeserialize();
             return g;
         }},
        {"the point taken off", [](Connection& c) {
             DestroyImmediate(&c);
             // With no point left, the next value carries a default-constructed Guid.
             return Guid();
         }},
        {"the point replaced by another", [](Connection& c) {
             GameObject* go = c.gameObject();
             DestroyImmediate(&c);
             const Guid g = Guid::NewGuid();
             go->AddComponent<Connection>()->GUID = g;
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<Received> log;
        auto [sw, point] = MakeSwitch();
        Connection* out = MakeRecorder(ItemType::Pixel, log);
        rules().Connect(*point, *out);
        // These sends give the sender a tag to keep, and ending at off makes the later on a change
        // of value.
        sw->SetIsOn(true);
        sw->SetIsOn(false);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().sender, point->GUID.ToGuid());
        // Some cases destroy the point, so from here on only the returned tag is used, not point.
        const Guid want = c.change(*point);
        sw->SetIsOn(true);
        EXPECT_EQ(log.back().sender, want);
        EXPECT_TRUE(log.back().value);
    }
}

}  // namespace
