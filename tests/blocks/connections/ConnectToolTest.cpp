/*
 * Drives the connect tool through hovers and taps on a scripted ray, then checks the links,
 * announcements, analytics names and preview line that come out. A test points `aimed` at an
 * object, UpdateHover picks that up as the hovered point, and OnTap or ToggleBearing then acts on
 * it, so the hover has to come first. One tap selects a point; the next joins it, parts it or
 * drops the selection, using the rule table the fixture hands to the tool. The listeners append to
 * lists in the fixture, which lets a test compare exact text and order, or show that nothing was
 * said.
 */
#include "../SignalScene.h"

#include "app/services/AnalyticsService.h"
#include "blocks/connections/ConnectTool.h"
#include "blocks/engines/GasEngine.h"
#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/events/BearingChangedEventArgs.h"
#include "core/events/TwoStringEventArgs.h"
#include "engine/render/LineRenderer.h"

namespace {

// The tool on a scripted ray: whatever `aimed` points at is what the view's centre hits.
class Tool : public SignalScene {
protected:
    void SetUp() override {
        SignalScene::SetUp();
        GameObject* view = GameObject::Create("View");
        // At height 1 and with its rotation left alone the view looks along +Z, and the preview
        // test relies on both for its expected end point.
        view->transform()->SetPosition({0, 1, 0});
        tool.ViewTransform = view->transform();
        tool.PreviewLine = GameObject::Create("Preview")->AddComponent<LineRenderer>();
        tool.RotationToggleButton = GameObject::Create("Toggle");
        tool.Rules = &rules();
        // Both vectors and the int are ignored, so where the view stands has no bearing on what is
        // hit. Only the reach is kept, for the test that expects 8.
        tool.CastRay = [this](const Vector3&, const Vector3&, float maxDistance, int) {
            lastReach = maxDistance;
            return aimed;
        };
        // The listeners capture this fixture, so their subscriptions are kept in `subs` and
        // TearDown clears them while the lists still exist.
        subs.push_back(EventBus::AddListener("ConnectionsConnected", [this](const EventArgs& e) {
            if (auto* a = e.As<TwoStringEventArgs>()) events.push_back("connected " + a->First + " " + a->Second);
        }));
        subs.push_back(EventBus::AddListener("ConnectionsDisconnected", [this](const EventArgs& e) {
            if (auto* a = e.As<TwoStringEventArgs>()) events.push_back("disconnected " + a->First + " " + a->Second);
        }));
        AnalyticsService::SetSink([this](std::string_view name, const AnalyticsService::Params&) {
            analytics.emplace_back(name);
        });
    }
    void TearDown() override {
        // The sink is static and captures this fixture. Left in place, it would outlive the test
        // and append to a destroyed list.
        AnalyticsService::SetSink(nullptr);
        subs.clear();
        SignalScene::TearDown();
    }
    // Aim at a point (none: at nothing), let the tool hover, then tap.
    void TapAt(Connection* point) {
        aimed = point ? point->gameObject() : nullptr;
        // The tap works on the hovered point, not on the ray, so without this call it would still
        // see the target of the previous tap.
        tool.UpdateHover();
        tool.OnTap();
    }

    ConnectTool tool;
    GameObject* aimed = nullptr;
    float lastReach = 0;
    std::vector<std::string> events;
    std::vector<std::string> analytics;
    std::vector<Subscription> subs;
};

TEST_F(Tool, SwitchThenEngineJoinsAnnouncesAndLogsThenPartsOnTheSecondTime) {
    auto [sw, swPoint] = MakeSwitch();
    GameObject* engineItem = GameObject::Create("Engine");
    engineItem->AddComponent<GasEngine>();
    Connection* enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
    // The switch's GUID comes first. Both announcements are expected in this order, and the switch
    // is tapped first both times.
    const std::string pair = swPoint->GUID.ToString() + " " + enginePoint->GUID.ToString();

    TapAt(swPoint);
    EXPECT_TRUE(tool.IsSelecting);
    EXPECT_TRUE(tool.PreviewLine->enabled());
    TapAt(enginePoint);
    EXPECT_FALSE(tool.IsSelecting);
    EXPECT_FALSE(tool.PreviewLine->enabled());
    ExpectLinked(*swPoint, *enginePoint);
    EXPECT_EQ(events, std::vector<std::string>{"connected " + pair});
    // One join logs two names, a fixed one and one built from the two kinds.
    EXPECT_EQ(analytics, (std::vector<std::string>{"Connected something", "connect_Switch_Engine"}));
    EXPECT_FLOAT_EQ(lastReach, 8.0f);

    // The same two taps again find the points already linked, and so part them.
    TapAt(swPoint);
    TapAt(enginePoint);
    ExpectUnlinked(*swPoint, *enginePoint);
    // ASSERT ends the test here if the second event is absent, because events[1] would otherwise
    // read past the end.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "disconnected " + pair);
}

// The event and analytics lists are checked once, after the loop, so a stray entry from any of the
// three cases fails the test.
TEST_F(Tool, SecondTapsWithoutAJoinDropTheSelectionSilently) {
    struct Case {
        bool samePoint, nothing, noRule;
        const char* why;
    };
    const Case cases[] = {
        {true, false, false, "the same point twice"},
        {false, true, false, "nothing under the view's centre"},
        {false, false, true, "two switches have no rule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // New switches in each pass keep a link or selection left by one case from affecting the
        // next.
        auto [s1, p1] = MakeSwitch();
        auto [s2, p2] = MakeSwitch();
        TapAt(p1);
        ASSERT_TRUE(tool.IsSelecting);
        // With neither samePoint nor nothing set, the tap lands on p2, which is the row of the two
        // switches.
        TapAt(c.samePoint ? p1 : (c.nothing ? nullptr : p2));
        EXPECT_FALSE(tool.IsSelecting);
        EXPECT_TRUE(p1->OtherConnections.empty());
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(analytics.empty());
}

TEST_F(Tool, ARefusedJoinIsNotAnnounced) {
    // A bearing already driven by one engine: the rule refuses a second engine.
    auto [bearing, bearingPoint] = MakeBearing();
    GameObject* e1 = GameObject::Create("Engine1");
    e1->AddComponent<GasEngine>();
    Connection* p1 = MakePoint(ItemType::Engine, false, true, e1);
    GameObject* e2 = GameObject::Create("Engine2");
    e2->AddComponent<GasEngine>();
    Connection* p2 = MakePoint(ItemType::Engine, false, true, e2);
    // Joining through the rules directly is not announced, so both lists are still empty when the
    // taps begin.
    rules().Connect(*p1, *bearingPoint);
    TapAt(bearingPoint);
    // Unlike two switches, these kinds do have a rule. The refusal comes from the state of the
    // bearing, so the tool has to go by the outcome and not just by the table.
    TapAt(p2);
    ExpectUnlinked(*bearingPoint, *p2);
    EXPECT_TRUE(events.empty()) << "peers must not be told of a join that did not happen";
    EXPECT_TRUE(analytics.empty());
}

TEST_F(Tool, PreviewEndsOneUnitAheadWithNothingHovered) {
    auto [sw, p] = MakeSwitch();
    // Away from the origin, the start of the line can only match if it was really taken from the
    // selected point.
    p->transform()->SetPosition({3, 0, 0});
    TapAt(p);
    aimed = nullptr;
    tool.UpdateHover();  // the preview uses the hover of the frame before
    tool.UpdateHover();
    EXPECT_EQ(tool.PreviewLine->GetPosition(0), Vector3(3, 0, 0));
    EXPECT_EQ(tool.PreviewLine->GetPosition(1), Vector3(0, 1, 1)) << "view at (0,1,0) looking along +Z";
    EXPECT_EQ(tool.HoveredConnection.get(), nullptr);
    EXPECT_EQ(p->transform()->localScale(), p->DefaultScale) << "un-hovered marker back at rest size";
}

TEST_F(Tool, HoverGrowsTheMarkerAndTheReverseButtonShowsOnlyForADrivenBearing) {
    auto [bearing, bearingPoint] = MakeBearing();
    aimed = bearingPoint->gameObject();
    tool.UpdateHover();
    // The grown size is measured from DefaultScale, the same value the marker returns to when the
    // hover leaves it.
    EXPECT_EQ(bearingPoint->transform()->localScale(), bearingPoint->DefaultScale * 1.2f);
    EXPECT_FALSE(tool.RotationToggleButton->activeSelf()) << "a neutral bearing";

    GameObject* engineItem = GameObject::Create("Engine");
    engineItem->AddComponent<GasEngine>();
    Connection* enginePoint = MakePoint(ItemType::Engine, false, true, engineItem);
    rules().Connect(*enginePoint, *bearingPoint);
    // The button is shown or hidden during UpdateHover, so a bearing that becomes driven while
    // already hovered needs another call.
    tool.UpdateHover();
    EXPECT_TRUE(tool.RotationToggleButton->activeSelf());
    // This is the other end of the same link, which shows that the button depends on hovering the
    // bearing and not on the link alone.
    aimed = enginePoint->gameObject();
    tool.UpdateHover();
    EXPECT_FALSE(tool.RotationToggleButton->activeSelf());
}

TEST_F(Tool, ToggleBearingFlipsTheFaceMultiplierAndAnnouncesIt) {
    GameObject* itemObject = GameObject::Create("Item");
    auto* item = itemObject->AddComponent<MultiBlock>();
    auto* block = GameObject::Create("Cell", itemObject->transform())->AddComponent<Block>();
    block->MultiBlock = item;
    block->Index = 0;
    auto [bearing, bearingPoint] = MakeBearing();
    // The cell stays at the origin, so a bearing at y = 0.3 lies above it and SetBearing picks Up.
    // The position must be set before that call.
    bearing->transform()->SetPosition({0, 0.3f, 0});
    block->SetBearing(bearing->gameObject());
    ASSERT_EQ(bearing->Side, BlockSide::Up);
    GameObject* engineItem = GameObject::Create("Engine");
    engineItem->AddComponent<GasEngine>();
    rules().Connect(*MakePoint(ItemType::Engine, false, true, engineItem), *bearingPoint);

    std::vector<BearingChangedEventArgs> toggled;
    Subscription s = EventBus::AddListener("BearingToggled", [&](const EventArgs& e) {
        if (auto* a = e.As<BearingChangedEventArgs>()) toggled.push_back(*a);
    });
    aimed = bearingPoint->gameObject();
    // ToggleBearing takes no argument and works on the hovered point, so the hover has to be
    // brought up to date first.
    tool.UpdateHover();
    tool.ToggleBearing();
    EXPECT_EQ(block->UpMultiplier(), -1);
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0].MultiblockGuid, item->GUID.ToString());
    EXPECT_EQ(toggled[0].Side, BlockSide::Up);
    EXPECT_EQ(toggled[0].Multiplier, -1);
}

}  // namespace
