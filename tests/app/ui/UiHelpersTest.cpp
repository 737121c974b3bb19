// The small animation and layout components, each on a scene object of its own, stepped frame by
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/ui/AnimationRotateUIFixedDelta.h"
#include "app/ui/FLFillAmount.h"
#include "app/ui/FLRotate.h"
#include "app/ui/FLRotateSkip.h"
#include "app/ui/FLScaleTween.h"
#include "app/ui/ForceUpdateChildWidth.h"
#include "app/ui/HorizontalPercentSizes.h"
#include "app/ui/Slideshow.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// The engine is reset on both sides, so objects left by one test are not stepped in the next.
class UiHelpers : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    static GameObject* Canvas1280() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        return canvas;
    }
};

// Each call makes a sprite of its own, so comparing pointers tells which slide is showing although
// the pictures are alike.
std::shared_ptr<Sprite> Picture() { return Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect(0, 0, 4, 4)); }

TEST_F(UiHelpers, ASlideshowOfThreeStopsAtBothEnds) {
    GameObject* canvas = Canvas1280();
    GameObject* holder = GameObject::Create("Slides", canvas->transform());
    // Inactive while it is filled in, so the slides, image and label are all in place when
    // activation draws the first page, with no frame needed.
    holder->SetActive(false);
    auto* show = holder->AddComponent<Slideshow>();
    show->Slides = {Picture(), Picture(), Picture()};
    show->Slide = UiLayout::Box(holder->transform(), "Slide", {0.5f, 0.5f}, {0, 0}, {200, 100}, Color::white)
                      ->GetComponent<Image>();
    show->Page = UiLayout::Label(holder->transform(), "Page", "", {0.5f, 0}, {0, 0}, {100, 20});
    holder->SetActive(true);
    // The page text counts from one and CurrentSlide from zero: index 2 of three slides reads
    // "3/3".
    auto shown = [&] { return show->Page->text(); };
    EXPECT_EQ(shown(), "1/3");
    EXPECT_EQ(show->Slide->sprite(), show->Slides[0]);
    show->OnBackClicked();
    EXPECT_EQ(shown(), "1/3") << "no wrap to the last";
    show->OnNextClicked();
    show->OnNextClicked();
    EXPECT_EQ(shown(), "3/3");
    EXPECT_EQ(show->Slide->sprite(), show->Slides[2]);
    show->OnNextClicked();
    EXPECT_EQ(shown(), "3/3") << "no wrap to the first";
    EXPECT_EQ(show->CurrentSlide, 2);

    // A slide number left past the end by the scene, and an empty show, read nothing outside.
    holder->SetActive(false);
    // Activation pulls the number back into range: 7 with three slides becomes index 2, the last.
    show->CurrentSlide = 7;
    holder->SetActive(true);
    EXPECT_EQ(shown(), "3/3");
    holder->SetActive(false);
    show->Slides.clear();
    holder->SetActive(true);
    // With no slides there is nothing to step to, so the index must end at 0, not move on from the
    // old 2.
    show->OnNextClicked();
    EXPECT_EQ(show->CurrentSlide, 0);
}

TEST_F(UiHelpers, PercentSizesShareTheRowLessTheSpacing) {
    GameObject* canvas = Canvas1280();
    GameObject* row = UiLayout::Box(canvas->transform(), "Row", {0.5f, 0.5f}, {0, 0}, {400, 50}, Color::white);
    auto* sizes = row->AddComponent<HorizontalPercentSizes>();
    RectTransform* left = UiLayout::Place(GameObject::Create("Left", row->transform()), {0, 0.5f}, {0, 0}, {10, 30});
    RectTransform* right = UiLayout::Place(GameObject::Create("Right", row->transform()), {1, 0.5f}, {0, 0}, {10, 40});
    sizes->Percents = {0.25f, 0.75f, 0.5f};  // one fraction more than there are elements
    sizes->Elements = {left, right};
    sizes->Spacing = 10;
    Frames(1);
    // Each width is its fraction of the whole row, less the full spacing: 400 × 0.25 - 10 = 90 and
    // 400 × 0.75 - 10 = 290. The two together leave 20 of the row unfilled.
    EXPECT_FLOAT_EQ(left->rect().width, 90);
    EXPECT_FLOAT_EQ(right->rect().width, 290);
    EXPECT_FLOAT_EQ(left->rect().height, 30) << "heights stay";
    EXPECT_FLOAT_EQ(right->rect().height, 40);
    // Widening the row after the first layout shows that the widths are worked out again: 800 ×
    // 0.75 - 10 = 590.
    row->GetComponent<RectTransform>()->sizeDelta = {800, 50};
    Frames(1);
    EXPECT_FLOAT_EQ(right->rect().width, 590) << "kept every frame";
}

TEST_F(UiHelpers, AChildTakesTheWidthInsideTheNearestVerticalGroupsPadding) {
    GameObject* canvas = Canvas1280();
    GameObject* list = UiLayout::Box(canvas->transform(), "List", {0.5f, 0.5f}, {0, 0}, {500, 400}, Color::white);
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding.left = 10;
    group->padding.right = 20;
    // A plain object between the list and the block, so the search for a group has to climb past
    // the direct parent.
    GameObject* item = GameObject::Create("Item", list->transform());
    GameObject* block = GameObject::Create("Block", item->transform());
    RectTransform* rect = UiLayout::Place(block, {0.5f, 0.5f}, {0, 0}, {100, 60});
    block->AddComponent<ForceUpdateChildWidth>();
    // 500 - 10 - 20 = 470. No frame has run, so the width is set as the component is added; the
    // pivot changes with it and the height does not.
    EXPECT_FLOAT_EQ(rect->rect().width, 470) << "found through a parent that is no group";
    EXPECT_EQ(rect->pivot, Vector2(0, 1));
    EXPECT_FLOAT_EQ(rect->rect().height, 60);

    GameObject* loose = UiLayout::Box(canvas->transform(), "Loose", {0.5f, 0.5f}, {0, 0}, {100, 60}, Color::white);
    loose->AddComponent<ForceUpdateChildWidth>();
    // A frame runs so that a change made later than the adding would be seen too.
    Frames(1);
    EXPECT_FLOAT_EQ(loose->GetComponent<RectTransform>()->rect().width, 100) << "no group, no change";
    EXPECT_EQ(loose->GetComponent<RectTransform>()->pivot, Vector2(0.5f, 0.5f));
}

TEST_F(UiHelpers, TheDialIsHalfFullFacingUpAndEmptyUpsideDown) {
    struct Case {
        float z, fill;
    };
    // The fill is a half less the turn away from upright as a share of 360: 90 gives 0.5 - 90/360
    // = 0.25, and 270 is also 90 away, so it gives the same. For -30 it is 0.5 - 30/360 = 5/12.
    for (const Case c : {Case{0, 0.5f}, Case{90, 0.25f}, Case{180, 0}, Case{270, 0.25f}, Case{-30, 5.0f / 12}}) {
        GameObject* dial = GameObject::Create("Dial");
        auto* image = dial->AddComponent<Image>();
        image->SetType(Image::Type::Filled);
        dial->AddComponent<FLFillAmount>();
        dial->transform()->SetLocalEulerAngles({0, 0, c.z});
        Frames(1);
        EXPECT_NEAR(image->fillAmount(), c.fill, 1e-4f) << c.z;
        // Destroyed at once, so each angle is tried with a single dial in the scene.
        DestroyImmediate(dial);
    }
}

// Every spinner turns clockwise on screen: its z angle falls.
TEST_F(UiHelpers, SpinnersTurnClockwiseAtTheirOwnPace) {
    GameObject* smooth = GameObject::Create("Smooth");
    smooth->AddComponent<FLRotate>();  // 300 degrees a second
    GameObject* fixed = GameObject::Create("Fixed");
    fixed->AddComponent<AnimationRotateUIFixedDelta>()->Speed = 2;  // a frame, however long
    GameObject* ticking = GameObject::Create("Ticking");
    ticking->AddComponent<FLRotateSkip>();  // 45 degrees every 0.1 s
    // Frames of two lengths tell a pace set by time from one set by frames: 15 frames pass in 10 ×
    // 0.02 + 5 × 0.01 = 0.25 seconds.
    Frames(10, 0.02f);
    Frames(5, 0.01f);
    const float seconds = 10 * 0.02f + 5 * 0.01f;
    // Angles read back between 0 and 360, so a fall from zero shows as 360 less the turn: 300 ×
    // 0.25 = 75 leaves 285, 2 × 15 = 30 leaves 330, and two ticks of 45 leave 270.
    EXPECT_NEAR(smooth->transform()->localEulerAngles().z, 360 - 300 * seconds, 0.05f);
    EXPECT_NEAR(fixed->transform()->localEulerAngles().z, 360 - 2 * 15, 0.05f);
    EXPECT_NEAR(ticking->transform()->localEulerAngles().z, 360 - 45 * 2, 0.05f) << "two ticks in 0.25 s";
}

TEST_F(UiHelpers, TheScaleTweenWaitsThenBreathesBackAndForth) {
    const Vector3 from = Vector3::one, to(2, 2, 2);
    // The third argument is the length of one leg, so a full breath out and back takes twice that,
    // 1.0 here.
    EXPECT_EQ(FLScaleTween::ScaleAt(from, to, 0.5f, 0), from);
    EXPECT_EQ(FLScaleTween::ScaleAt(from, to, 0.5f, 0.5f), to);
    EXPECT_EQ(FLScaleTween::ScaleAt(from, to, 0.5f, 1.0f), from) << "and back";
    // 1 - cos(π/4) is about 0.293, so halfway through the first leg the scale is about 1.293, not
    // the 1.5 of a straight line.
    const float eased = 1 - std::cos(Mathf::PI / 4);  // ease-in sine halfway
    EXPECT_NEAR(FLScaleTween::ScaleAt(from, to, 0.5f, 0.25f).x, 1 + eased, 1e-5f);
    // The way back is the first leg run in reverse. An ease-in started afresh from `to` would give
    // 2 - 0.293 = 1.707 here instead.
    EXPECT_NEAR(FLScaleTween::ScaleAt(from, to, 0.5f, 0.75f).x, 1 + eased, 1e-5f) << "the same curve back";

    GameObject* go = GameObject::Create("Badge");
    auto* tween = go->AddComponent<FLScaleTween>();
    tween->delay = 0.2f;
    tween->scaleSize = to;
    // 5 × 0.02 = 0.1 seconds, half of the delay.
    Frames(5);
    EXPECT_EQ(go->transform()->localScale(), from) << "still waiting";
    // 45 frames make 0.9 seconds, 0.7 of them after the delay. The length of a leg is left at its
    // default here, so only a range is checked.
    Frames(40);
    EXPECT_GT(go->transform()->localScale().x, 1.01f);
    EXPECT_LE(go->transform()->localScale().x, 2.0f);
}

}  // namespace
