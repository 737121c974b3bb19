/*
 * Tests the controller without its popup: accumulated angles, the play position over time, the
 * normalising of angle lists and the extra JSON. Most controllers come from MakeController, which
 * gives each list its own bearing and applies the settings once at the end; the tests then set the
 * position or step time by hand and read the results back.
 */
#include "../SignalScene.h"

#include "blocks/controller/Controller.h"
#include "core/records/extras/ControllerExtra.h"

namespace {

class Controllers : public SignalScene {
protected:
    Controller* MakeController(const std::vector<std::vector<int32_t>>& tasks) {
        auto* c = GameObject::Create("Controller")->AddComponent<Controller>();
        for (const auto& t : tasks) {
            auto [bearing, point] = MakeBearing();
            c->AddBearing(*bearing, point->GUID.ToString());
            // The bearing just added is the last one, so its index is size - 1.
            EXPECT_TRUE(c->SetTasks(c->BearingInfos.size() - 1, t));
        }
        c->ApplySettings();
        return c;
    }
};

TEST_F(Controllers, StepCountAndAccumulatedAngles) {
    Controller* c = MakeController({{0, 90, 0, 45}, {0, 0, 0, 0, 10}});
    EXPECT_EQ(c->StepCount(), 4);
    c->SetIsLooped(true);
    EXPECT_EQ(c->GetAngleAfterSteps(0, 5), 0 + 90 + 0 + 45 + 0 + 90) << "looped: the fifth step is the first";
    c->SetIsLooped(false);
    EXPECT_EQ(c->GetAngleAfterSteps(0, 5), 135) << "not looped: limited to StepCount";
    EXPECT_EQ(c->GetAngleAfterSteps(0, 0), 0);
    // Position 1 means the start angle is reached; 1.5 is halfway through the first step, 0 + 90 /
    // 2 = 45.
    c->CurrentPosition = 1.5f;
    EXPECT_FLOAT_EQ(c->GetTargetAngle(0), 45.0f);

    Controller* still = MakeController({{30}});
    EXPECT_EQ(still->StepCount(), 0);
    still->CurrentPosition = 3.7f;
    EXPECT_FLOAT_EQ(still->GetTargetAngle(0), 30.0f) << "no steps: held at the start angle";
}

TEST_F(Controllers, PlayPositionRunsForwardWhileOnAndBackWhileOff) {
    Controller* c = MakeController({{0, 90, 90}});
    c->SetIsOn(true);
    for (int i = 0; i < 150; ++i) c->Step(0.02f);  // 3 s
    EXPECT_FLOAT_EQ(c->CurrentPosition, 3.0f) << "stops at StepCount + 1";
    c->SetIsOn(false);
    // Two seconds back from 3 gives 1; a hundred float subtractions leave some rounding, hence the
    // tolerance below.
    for (int i = 0; i < 100; ++i) c->Step(0.02f);
    EXPECT_NEAR(c->CurrentPosition, 1.0f, 1e-4f);
    c->SetIsLooped(true);
    // A position in mid-play has room both ways, so a movement in either direction would show.
    c->CurrentPosition = 2.5f;
    c->Step(0.02f);
    EXPECT_FLOAT_EQ(c->CurrentPosition, 2.5f) << "off and looped: it stays";
}

TEST_F(Controllers, AnglesFromSavesAndPeersAreNormalisedAndIndicesChecked) {
    struct Case {
        std::vector<int32_t> in;
        // The start angle and ten steps; an empty initialiser leaves all 11 at zero.
        std::array<int32_t, 11> want;
        const char* why;
    };
    const Case cases[] = {
        {{}, {}, "none: all zero"},
        {{5, 10}, {5, 10}, "short list padded with zeros"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "extra values dropped"},
        {{100000, -100000}, {360, -360}, "limited like the editor (and no overflow on accumulation)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Controller::NormalizeTasks(c.in), c.want);
    }
    Controller* c = MakeController({{0, 90}});
    const std::vector<int32_t> t{1, 2};
    EXPECT_FALSE(c->SetTasks(1, t)) << "index past the bearings";
    // The largest index would wrap to 0 in a bounds check written with index + 1.
    EXPECT_FALSE(c->SetTasks(SIZE_MAX, t));
    EXPECT_EQ(c->BearingInfos[0].Tasks[1], 90) << "unchanged";
    // Reading past the bearings gives 0 and does not fail.
    EXPECT_EQ(c->GetAngleAfterSteps(7, 3), 0);
    EXPECT_EQ(c->GetTargetAngle(7), 0.0f);
}

TEST_F(Controllers, RemovingAnUnlistedBearingChangesNothing) {
    Controller* c = MakeController({{0, 1}});
    auto [stray, point] = MakeBearing();
    c->RemoveBearing(*stray);
    EXPECT_EQ(c->BearingInfos.size(), 1u);
}

}  // namespace

namespace {

// The extra JSON feeds the item hash that peers compare, so it must be the record's own text.
TEST_F(Controllers, ExtraJsonIsTheRecordTextEvenForWholeSpeeds) {
    Controller* c = MakeController({{0, 90}, {0, 0, 45}});
    c->SetSpeed(2.0f);
    c->SetIsLooped(true);
    const std::string json = c->GetExtraJson();
    const auto parsed = ControllerExtra::Parse(json);
    // Stops here if the text does not parse, as the lines below dereference the result.
    ASSERT_TRUE(parsed.has_value()) << json;
    EXPECT_EQ(parsed->ToJson(), json) << "read back and written again, the text is unchanged";
    // A whole speed must keep its decimal: writing 2 in place of 2.0 would change the text and
    // with it the hash.
    EXPECT_NE(json.find("\"Speed\":2.0"), std::string::npos) << json;
    EXPECT_TRUE(parsed->Loop);
    EXPECT_EQ(parsed->Tasks.size(), 2u);
}

}  // namespace
