/*
 * Checks how a player's figure is chosen, shown, posed and labelled, by running the managers and
 * prefabs in a simulated scene. The chosen id goes from the stored setting through
 * CharactersManager to the preview, which loads the model and logs the showing. The model tests
 * share a fixture with one figure and then change its animator flags, IK targets or the tool in
 * hand. Bone positions and IK weights are read after a step or an animator Advance, so that a
 * change has had time to reach the pose. The catalogue parser is tested on plain JSON strings
 * without a scene.
 */
#include "PlayerScene.h"
#include "app/services/AnalyticsService.h"
#include "engine/render/Animator.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharacterTemplates.h"
#include "player/characters/CharacterIK.h"
#include "player/characters/CharacterInfo.h"
#include "player/characters/CharacterPreview.h"
#include "player/characters/CharacterPreviewUI.h"
#include "player/characters/CharacterSpineModifier.h"
#include "player/characters/CharacterTools.h"
#include "player/characters/CharactersManager.h"

namespace {

using Characters = PlayerScene;

TEST_F(Characters, TheRegistryStepsWithWrapAround) {
    CharactersManager& m = CharactersManager::Get();
    const std::vector<std::string>& ids = m.CharactersDB;
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids.front(), "man-construction-worker");
    struct Case {
        std::string from;
        std::string next, previous;
        const char* why;
    };
    // With ids at 0 to n-1, next adds one and previous takes one off, both wrapped by the list
    // size. An unlisted id starts from -1: next gives 0, the first, while previous gives -2, which
    // wraps to n-2. With three ids that is index 1.
    const Case cases[] = {
        {ids.back(), ids.front(), ids[ids.size() - 2], "next of the last is the first"},
        {ids.front(), ids[1], ids.back(), "previous of the first is the last"},
        {"nobody", ids.front(), ids[ids.size() - 2], "an unlisted id counts as index -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(m.GetNextCharacterId(c.from), c.next);
        EXPECT_EQ(m.GetPreviousCharacterId(c.from), c.previous);
    }
}

TEST_F(Characters, TheStoredChoiceIsUsedOnlyWhenListed) {
    CharactersManager& m = CharactersManager::Get();
    EXPECT_EQ(m.GetCurrentCharacterId(), "man-construction-worker");  // a fresh data folder
    m.SetCurrentCharacterId("robot");
    EXPECT_EQ(m.GetCurrentCharacterId(), "robot");
    // Writing the key directly bypasses SetCurrentCharacterId. The next read must notice the new
    // string and turn it down, so the id has to be checked when it is read and not just when it is
    // set.
    PlayerPrefs::SetString("character", "../Prefabs/Items/Bomb");
    EXPECT_EQ(m.GetCurrentCharacterId(), "man-construction-worker");
    EXPECT_EQ(m.GetCharacterInfo("../Prefabs/Items/Bomb"), nullptr);
    ASSERT_NE(m.GetCharacterInfo("robot"), nullptr);
    EXPECT_EQ(m.GetCharacterInfo("robot")->Name, "Robot");
    EXPECT_EQ(m.GetCharacterInfo("robot")->Id(), "robot");
}

TEST_F(Characters, ShowingOneMakesItCurrentAndLogsIt) {
    std::vector<std::pair<std::string, AnalyticsService::Params>> events;
    AnalyticsService::Sink old = AnalyticsService::SetSink(
        [&](std::string_view name, const AnalyticsService::Params& p) { events.emplace_back(std::string(name), p); });
    GameObject* scene = GameObject::Create("Selection");
    GameObject* parent = GameObject::Create("Parent", scene->transform());
    auto* preview = scene->AddComponent<CharacterPreview>();
    preview->CharacterParent = parent->transform();
    auto* ui = scene->AddComponent<CharacterPreviewUI>();
    ui->Name = GameObject::Create("Name")->AddComponent<Text>();

    ui->OnEditClicked();  // shows the current one
    EXPECT_EQ(preview->LoadedId, "man-construction-worker");
    events.clear();
    ui->OnNextClick();
    const std::string second = CharactersManager::Get().CharactersDB[1];
    EXPECT_EQ(PlayerPrefs::GetString("character"), second);
    EXPECT_EQ(preview->LoadedId, second);
    EXPECT_EQ(ui->Name->text(), CharactersManager::Get().GetCharacterInfo(second)->Name);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "character show");
    EXPECT_EQ(std::get<std::string>(events[0].second.at("id")), second);
    // A step runs before the children are counted: by then the figure shown first must be gone
    // from the parent, leaving the new one as its single child.
    Steps(1);
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(LayerMask::LayerToName(parent->transform()->GetChild(0)->gameObject()->layer()), "CharacterPreview");
    AnalyticsService::SetSink(old);
}

// Fixture for tests on one active figure. The base SetUp comes before Instantiate, so the figure
// is created in the scene of the current test.
class CharacterModel : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        model = Instantiate("characters/man-construction-worker");
        model->SetActive(true);
        animator = model->GetComponent<Animator>();
        ik = model->GetComponent<CharacterIK>();
    }
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    CharacterIK* ik = nullptr;
};

TEST_F(CharacterModel, InactiveIKWeightsNothingWhateverTheTargets) {
    GameObject* grip = GameObject::Create("Grip");
    grip->transform()->SetPosition({0.3f, 1.2f, 0.4f});
    // One grip serves a hand and a foot while the other two goals stay without a target. Weight
    // needs both the component active and a target set: inactive, the four goals read 0; active,
    // the left hand reads 1 and the left foot, with no target, still 0.
    ik->LeftHandTarget = grip->transform();
    ik->RightFootTarget = grip->transform();
    animator->Advance(0.02f);
    for (AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        EXPECT_EQ(animator->GetIKPositionWeight(g), 0.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(g), 0.0f);
    }
    ik->SetIsActive(true);
    animator->Advance(0.02f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);  // no target
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), grip->transform()->position());
    ik->SetIsActive(false);
    animator->Advance(0.02f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(CharacterModel, TheFigureReachesAWeightedGoalWithItsHand) {
    Steps(1);
    Transform* shoulder = animator->GetBoneTransform(HumanBodyBones::LeftUpperArm);
    GameObject* grip = GameObject::Create("Grip");
    // The offset is about 0.36 m long, the root of 0.05² + 0.2² + 0.3². It is added to the
    // shoulder of the posed figure, which is why a step runs before this.
    grip->transform()->SetPosition(shoulder->position() + Vector3(-0.05f, -0.2f, 0.3f));  // in reach, ahead
    ik->LeftHandTarget = grip->transform();
    ik->SetIsActive(true);
    Steps(2);
    Transform* hand = animator->GetBoneTransform(HumanBodyBones::LeftHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_LT(Vector3::Distance(hand->position(), grip->transform()->position()), 0.01f);
}

TEST_F(CharacterModel, HammerToConnectionToolKeepsTheLeftGrip) {
    GameObject* toolsObj = Instantiate("characters/Tools", animator->GetBoneTransform(HumanBodyBones::Spine));
    toolsObj->SetActive(true);
    auto* tools = toolsObj->GetComponent<CharacterTools>();
    tools->CharacterIK = ik;
    tools->Animator = animator;
    Steps(1);
    tools->OnToolChanged(ItemType::Hammer);
    EXPECT_TRUE(ik->IsActive());
    EXPECT_EQ(ik->LeftHandTarget.get(), tools->HammerLeftHandTarget.get());
    EXPECT_TRUE(tools->HammerTool->activeSelf());
    // Changing to the connection tool sets a new right-hand target and leaves the left one as the
    // hammer set it. The result thus depends on the tool held before, so the hammer has to come
    // first in this test.
    tools->OnToolChanged(ItemType::ConnectionTool);
    EXPECT_EQ(ik->LeftHandTarget.get(), tools->HammerLeftHandTarget.get());
    EXPECT_EQ(ik->RightHandTarget.get(), tools->ConnectToolRightHandTarget.get());
    EXPECT_FALSE(tools->HammerTool->activeSelf());
    EXPECT_TRUE(tools->ConnectTool->activeSelf());
    tools->OnToolChanged(ItemType::WoodBlock);
    EXPECT_FALSE(ik->IsActive());
    EXPECT_FALSE(tools->Current);
}

// No clip sits the figure down: seated, its hips drop onto what it stands on and its legs bend,
// thighs forward and shins down; a pedal still takes the foot. It stood up through the seat before.
TEST_F(CharacterModel, SeatedTheFigureSitsAndStandsUpAgain) {
    Steps(1);
    Transform* root = model->transform();
    Transform* hips = animator->GetBoneTransform(HumanBodyBones::Hips);
    Transform* knee = animator->GetBoneTransform(HumanBodyBones::LeftLowerLeg);
    Transform* foot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
    ASSERT_TRUE(hips && knee && foot);
    // Both heights are taken while the figure stands, so that the end of the test can compare with
    // them once it has sat down and got up.
    const float standing = hips->position().y - root->position().y, ankle = foot->position().y;
    EXPECT_NEAR(standing, 0.95f, 1e-3f);

    animator->SetBool("Seat", true);
    Steps(1);
    EXPECT_LT(hips->position().y - root->position().y, 0.2f) << "the hips sit on the seat";
    EXPECT_NEAR(knee->position().y, hips->position().y - 0.05f, 0.02f) << "the thigh lies level";
    EXPECT_GT(knee->position().z - hips->position().z, 0.35f) << "and points forward";
    EXPECT_NEAR(foot->position().z, knee->position().z, 0.02f) << "the shin hangs down";

    GameObject* pedal = GameObject::Create("Pedal");
    pedal->transform()->SetPosition(hips->position() + Vector3(0, -0.2f, 0.35f));
    ik->LeftFootTarget = pedal->transform();
    ik->SetIsActive(true);
    Steps(2);
    EXPECT_LT(Vector3::Distance(foot->position(), pedal->transform()->position()), 0.01f) << "a pedal takes the foot";

    // IK goes off before standing up; the pedal is still assigned as target and would otherwise
    // keep drawing the left foot away from its standing height.
    ik->SetIsActive(false);
    animator->SetBool("Seat", false);
    Steps(1);
    EXPECT_NEAR(hips->position().y - root->position().y, standing, 1e-3f);
    EXPECT_NEAR(foot->position().y, ankle, 1e-3f) << "standing on its feet again";
}

TEST_F(CharacterModel, TheSpineLeansByTheStateOfTheAnimator) {
    auto* spineMod = model->GetComponent<CharacterSpineModifier>();
    Steps(1);
    Transform* spine = animator->GetBoneTransform(HumanBodyBones::Spine);
    struct Case {
        bool crouch, seat;
        float look;
        Quaternion want;
        const char* why;
    };
    // Taken once, since the loop calls Apply directly and no step runs in between. The expected
    // rotations are built from the parent, so an Apply that added to its own last result would
    // drift and fail the later cases.
    const Quaternion parent = spine->parent()->rotation();
    const Case cases[] = {
        {false, false, 30, parent * Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 0, -20), "standing: look, then stand offset"},
        {true, false, 30, parent * Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 10, -50), "crouched: look, then crouch offset"},
        {false, true, 30, parent * Quaternion::Euler(0, 0, -50), "seated: the look is dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        animator->SetBool("Crouch", c.crouch);
        animator->SetBool("Seat", c.seat);
        // Look is 30 in each case, so the differences come from the two flags: standing gives 30 -
        // 20 = 10 degrees about Z, while seated gives -50 with no look in it.
        animator->SetFloat("Look", c.look);
        spineMod->Apply();
        EXPECT_TRUE(spine->rotation() == c.want) << spine->rotation().eulerAngles().z;
    }
}

TEST(CharacterCatalogueFile, BadEntriesAreRefused) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text has one defect, so the expected message points to one check. A bad id is reported
    // by its position, counted from 0, as the id cannot serve as a label; a bad colour is reported
    // by the id, which has passed by then.
    const Case cases[] = {
        {"{}", "no \"characters\" list"},
        {R"({"characters": [{"id": "../x", "shirt": "#000000", "trousers": "#000000", "skin": "#000000"}]})",
         "character 0 has no valid id"},
        {R"({"characters": [{"id": "a", "shirt": "red", "trousers": "#000000", "skin": "#000000"}]})",
         "character a has a bad colour"},
        {R"({"characters": []})", "the character list is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_TRUE(CharacterCatalogue::Parse(c.json, error).empty());
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(CharacterCatalogue::Entries().front().Id, CharacterCatalogue::kDefaultId);
}

}  // namespace

namespace {

// The name over a remote character reads left to right from in front, behind and beside it: its
// glyphs' axis (+X) runs along the viewer's right, and it stays upright.
TEST_F(PlayerScene, ANicknameTagReadsFromEverySide) {
    GameObject* figure = GameObject::Create("Remote");
    figure->transform()->SetPosition({2, 0, 5});
    GameObject* tag = Instantiate(std::string(CharacterTemplates::kNicknameCanvasPath), figure->transform());
    ASSERT_NE(tag, nullptr);
    GameObject* eye = GameObject::Create("View");
    auto* camera = eye->AddComponent<Camera>();
    struct Case {
        Vector3 from;
        const char* why;
    };
    const Case cases[] = {
        {{2, 1.7f, 0}, "in front (the figure faces +Z, away)"},
        {{2, 1.7f, 10}, "behind"},
        {{-4, 1.7f, 5}, "beside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        eye->transform()->SetPosition(c.from);
        // The camera is placed before the step, because the tag turns during Engine::Step. It
        // starts each pass as the last view left it, so it has to turn anew.
        eye->transform()->LookAt(tag->transform()->position());
        Engine::Step(0.02f);
        // A dot product above 0.9 allows about 26 degrees between the tag's right and the
        // camera's; mirrored text would give a negative value. The check on up allows about 8
        // degrees of tilt.
        EXPECT_GT(Vector3::Dot(tag->transform()->right(), camera->transform()->right()), 0.9f);
        EXPECT_GT(tag->transform()->up().y, 0.99f);
    }
}

}  // namespace
