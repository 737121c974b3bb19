/*
 * Checks the world around the player: sea tiles, drifting clouds, pooled sounds, small gadgets and
 * camera effects. Sea, clouds and sounds have pools in common, so their tests count what is
 * active, what is waiting and what was newly made. The sea is driven by calling its update with a
 * position, while clouds, sounds, gadgets and most effects depend on frames being run. Several
 * tests destroy an object halfway to see what its partner does when a reference goes empty.
 */
#include <algorithm>

#include "PlayerScene.h"
#include "blocks/forces/PushForward.h"
#include "core/world/SoundsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Object.h"
#include "core/components/DriverSeat.h"
#include "player/cameras/CameraController.h"
#include "player/cameras/SeaViewSettings.h"
#include "player/clouds/CloudsManager.h"
#include "player/effects/Billboards.h"
#include "player/effects/CameraDepth.h"
#include "player/effects/CameraSeaChecker.h"
#include "player/sea/SeaLoadManager.h"
#include "player/utilities/PlayerSingleton.h"
#include "player/utilities/WorldGadgets.h"
#include "player/world/GlowColorAnimation.h"
#include "player/world/MirrorPositionRotation.h"
#include "player/world/WheelRotation.h"

namespace {

// Provides a sea with an inactive tile as its template. The origin lies away from zero, so cell
// numbers and world coordinates cannot be mixed up without a test noticing.
class Sea : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        GameObject* tile = GameObject::Create("SeaTile");
        tile->SetActive(false);
        sea = GameObject::Create("Sea")->AddComponent<SeaLoadManager>();
        sea->seaObj = tile;
        sea->originPos = {1000, 2, -500};
    }
    // Sorts a copy, because the order in which cells were loaded is not part of what is checked.
    // The order is that of text, which puts "-1" before "0".
    std::vector<std::string> Keys() const {
        std::vector<std::string> k = sea->LoadedCells;
        std::sort(k.begin(), k.end());
        return k;
    }
    SeaLoadManager* sea = nullptr;
};

// Cells are 110 units wide, so an offset of 10 on x and z lies in cell 0|0, and the square is that
// cell with its eight neighbours.
TEST_F(Sea, KeepsTheSquareAroundTheLookCell) {
    const Vector3 o = sea->originPos;
    sea->UpdateSeaByPos(o + Vector3(10, 0, 10));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"-1|-1", "-1|0", "-1|1", "0|-1", "0|0", "0|1", "1|-1", "1|0", "1|1"}));
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            GameObject* tile = sea->Tiles.at(SeaLoadManager::CellKey(i, j)).get();
            // A tile sits at the middle of its cell: -55 from the origin for cell -1, 55 for cell
            // 0 and 165 for cell 1. The height is the origin's own.
            EXPECT_EQ(tile->transform()->position(), o + Vector3(-55.0f + 110 * (i + 1), 0, -55.0f + 110 * (j + 1)));
            EXPECT_EQ(tile->name(), std::to_string(i) + "-" + std::to_string(j));
        }
    EXPECT_EQ(sea->tilesMade(), 9);
    // The count of tiles made and the empty pool together show that no tile was created and none
    // was taken away.
    sea->UpdateSeaByPos(o + Vector3(10, 0, 10));  // same position: nothing changes
    EXPECT_EQ(sea->tilesMade(), 9);
    EXPECT_TRUE(sea->Pool.empty());
}

// The division has to round down and not towards zero: -0.1 / 110 would otherwise give cell 0 and
// make that cell twice as wide. On the far side 109.9 stays in cell 0, while exactly 110 is
// already cell 1.
TEST_F(Sea, CellsByFloorAndNames) {
    struct Case {
        Vector3 offset;
        Vector2 cell;
        const char* why;
    };
    const Case cases[] = {
        {{-0.1f, 0, 0}, {-1, 0}, "just below the origin's x is cell -1"},
        {{109.9f, 0, 110}, {0, 1}, "a cell's far edge belongs to the next"},
        {{-220, 0, 770}, {-2, 7}, "negative and positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SeaLoadManager::getGridByPos(sea->originPos + c.offset, sea->originPos), c.cell);
    }
    // The key separates the numbers with a bar and the object's name with a dash, so the two are
    // not interchangeable when looking up a tile.
    EXPECT_EQ(SeaLoadManager::CellKey(-2, 7), "-2|7");
    EXPECT_EQ(SeaLoadManager::TileName(-2, 7), "-2-7");
    // This uses a different grid from the tiles: the results fit (index + 0.5) x 22, that is 1.5 x
    // 22 = 33 and 2.5 x 22 = 55, and they lie on x and y instead of x and z.
    EXPECT_EQ(SeaLoadManager::getPosByCellIndex({0, 0, 0}, 1, 2), Vector3(33, 55, 0));
}

// The look cell goes from 0 to 1 to 2, since 120 / 110 and 230 / 110 round down to 1 and 2. New
// cells are filled before old ones are given up, which is why the first move needs three extra
// tiles, 12 in all, and the next one can live on the pool.
TEST_F(Sea, MovingOneCellReusesThreePooledTiles) {
    const Vector3 o = sea->originPos;
    sea->UpdateSeaByPos(o + Vector3(10, 0, 10));
    sea->UpdateSeaByPos(o + Vector3(120, 0, 10));  // fills column 2 (3 new), pools column -1
    EXPECT_EQ(sea->tilesMade(), 12);
    ASSERT_EQ(sea->Pool.size(), 3u);
    // A copy, because the next update changes the pool itself.
    const std::vector<Ref<GameObject>> pooled = sea->Pool;
    sea->UpdateSeaByPos(o + Vector3(230, 0, 10));  // takes the 3 pooled tiles for column 3
    EXPECT_EQ(sea->tilesMade(), 12);
    ASSERT_EQ(sea->Pool.size(), 3u);  // column 0 went back
    // The tiles that were waiting are active again, so they were reused and not just dropped from
    // the list.
    for (const Ref<GameObject>& t : pooled) EXPECT_TRUE(t->activeSelf());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"1|-1", "1|0", "1|1", "2|-1", "2|0", "2|1", "3|-1", "3|0", "3|1"}));
}

TEST_F(Sea, TheClearPassKeepsWhatTheMapCameraLooksAt) {
    class View final : public Behaviour, public ISeaViewSetup {
    public:
        SeaViewSettings s;
        const SeaViewSettings& seaView() const override { return s; }
    };
    // The look position is written before the camera controller is added, so it is there from the
    // controller's start.
    GameObject::Create("SeaManager")->AddComponent<View>()->s.cameraLookPos = sea->originPos + Vector3(10, 0, 10);
    GameObject::Create("Map")->AddComponent<CameraController>();
    // A fill far away adds its square but the camera's square stays.
    sea->UpdateSeaByPos(sea->originPos + Vector3(560, 0, 10));
    EXPECT_EQ(sea->LoadedCells.size(), 9u);
    EXPECT_TRUE(sea->Tiles.contains("0|0"));
    EXPECT_FALSE(sea->Tiles.contains("5|0"));  // out of the camera's square: pooled again
    EXPECT_EQ(sea->Pool.size(), 9u);
}

// The frame and the update after it produce one message between them, not one each. The fixture's
// own sea has its template and adds nothing to the list.
TEST_F(Sea, WithoutATemplateNothingIsPlacedAndItIsSaid) {
    std::vector<std::string> errors;
    CallbackToken log = Application::AddLogCallback([&](std::string_view m, std::string_view, LogType t) {
        if (t == LogType::Error) errors.emplace_back(m);
    });
    SeaLoadManager* bare = GameObject::Create("Bare")->AddComponent<SeaLoadManager>();
    Steps(1);
    bare->UpdateSeaByPos({});
    EXPECT_TRUE(bare->LoadedCells.empty());
    EXPECT_EQ(errors, std::vector<std::string>{"SeaObj is not set yet. You should set SeaObj first"});
}

class Clouds : public PlayerScene {
protected:
    // Both spawn points share one position, so a cloud starts at (0, 100, 0) whatever point
    // between them is chosen. The pool holds inactive puffs, and its size decides how many pieces
    // clouds can take.
    CloudsManager* Manager(int pool) {
        GameObject* obj = GameObject::Create("Clouds");
        auto* m = obj->AddComponent<CloudsManager>();
        m->SpawnPoint1 = GameObject::Create("S1")->transform();
        m->SpawnPoint2 = GameObject::Create("S2")->transform();
        m->SpawnPoint1->SetPosition({0, 100, 0});
        m->SpawnPoint2->SetPosition({0, 100, 0});
        m->DistanceToDelete = 500;
        for (int i = 0; i < pool; ++i) {
            GameObject* puff = GameObject::Create("Puff" + std::to_string(i));
            puff->SetActive(false);
            m->InactiveClouds.emplace_back(puff);
        }
        return m;
    }
};

// Places are 10 units apart and come in a fixed order: the middle, its four neighbours, then
// places two steps away. Asking for fewer pieces gives the beginning of the same list.
TEST_F(Clouds, PiecesAreLaidOnTheFixedGrid) {
    const std::vector<Vector3> want = {{0, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {0, 0, -10}, {0, 0, 10}, {-20, 0, 0}, {-10, 0, -10}, {-10, 0, 10}};
    EXPECT_EQ(CloudsManager::Layout(8), want);
    EXPECT_EQ(CloudsManager::Layout(1), std::vector<Vector3>(1, Vector3::zero));
}

TEST_F(Clouds, TheFirstCloudUsesTheFirstFourPiecesHighestFirst) {
    CloudsManager* m = Manager(6);
    // Both are remembered before any frame runs, since forming a cloud takes pieces out of this
    // list.
    const Ref<GameObject> p3 = m->InactiveClouds[3], p0 = m->InactiveClouds[0];
    Steps(2);  // the clock has to move on once
    ASSERT_EQ(m->ActiveClouds.size(), 4u);
    EXPECT_EQ(m->ActiveClouds[0].get(), p3.get());  // index 3 first: at the spawn point
    EXPECT_EQ(p3->transform()->position(), Vector3(0, 100, 0));
    // Pieces are taken from index 3 down to 0 while the layout is read from its start. Index 3
    // gets the middle, 2 gets -10 on x, 1 gets 10 on x, and 0 gets the fourth place, -10 on z.
    EXPECT_EQ(p0->transform()->position(), Vector3(0, 100, -10));
    EXPECT_EQ(m->InactiveClouds.size(), 2u);
    // The next size is picked within a range, so only its bounds can be checked.
    EXPECT_GE(m->NextCloudSize, m->CloudMinSize);
    EXPECT_LE(m->NextCloudSize, m->CloudMaxSize);
}

TEST_F(Clouds, NeverTwoWithinTheDelayAndASmallPoolWaits) {
    CloudsManager* m = Manager(40);
    // Later clouds get one piece each, so four clouds need 4 + 1 + 1 + 1 = 7 of the 40 pieces and
    // the pool does not hold them back. What remains to limit them is the delay.
    m->CloudMinSize = m->CloudMaxSize = 1;
    std::vector<float> formed;
    size_t active = 0;
    for (int i = 0; i < 1600; ++i) {  // 32 s
        Steps(1);
        // A rise in the number of active pieces marks the frame in which a cloud formed.
        if (m->ActiveClouds.size() > active) formed.push_back(Time::time());
        active = m->ActiveClouds.size();
    }
    ASSERT_EQ(formed.size(), 4u);  // at 0, then past 10, 20, 30 s
    for (size_t i = 1; i < formed.size(); ++i) EXPECT_GT(formed[i] - formed[i - 1], 10.0f);

    // Too few pieces means no cloud at all, not a smaller one.
    CloudsManager* small = Manager(3);  // fewer than the first cloud's 4
    Seconds(1.0f);
    EXPECT_TRUE(small->ActiveClouds.empty());
}

// At 100 units per second, 5.2 s carry a piece 520 units, so even the one that starts at x -10 is
// beyond the limit of 500. The run ends before the 10 s delay is over, so no new cloud takes the
// returned pieces.
TEST_F(Clouds, PiecesDriftAndReturnBeyondTheDistance) {
    CloudsManager* m = Manager(4);
    m->Velocity = {100, 0, 0};
    Steps(2);
    ASSERT_EQ(m->ActiveClouds.size(), 4u);
    Seconds(5.2f);
    EXPECT_TRUE(m->ActiveClouds.empty());
    EXPECT_EQ(m->InactiveClouds.size(), 4u);
    for (const auto& p : m->InactiveClouds) EXPECT_FALSE(p->activeSelf());
}

class Sounds : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        manager = GameObject::Create("Sounds")->AddComponent<SoundsManager>();
        // One frame passes before a test plays its first sound, so the times in the test below
        // count from 0.02 s.
        Steps(1);
        clip = AudioClip::CreateSilent("click", 4410, 1, 44100);  // 0.1 s
    }
    SoundsManager* manager = nullptr;
    std::shared_ptr<const AudioClip> clip;
};

TEST_F(Sounds, TheGrowingPoolIsTrimmedToWhatThePeriodUsed) {
    std::vector<std::string> logs;
    CallbackToken log = Application::AddLogCallback([&](std::string_view m, std::string_view, LogType) {
        if (m.starts_with("sounds clean up")) logs.emplace_back(m);
    });
    // No frame runs between these plays, so none of the clips can finish and each needs a source
    // of its own.
    for (int i = 0; i < 8; ++i) SoundsManager::Play(clip, {float(i), 0, 0}, 1.0f);
    EXPECT_EQ(manager->SourcesPool.size(), 8u);
    Seconds(29.0f);
    // A finished source is reused before a new one is made.
    for (int i = 0; i < 3; ++i) SoundsManager::Play(clip, {}, 1.0f);
    EXPECT_EQ(manager->SourcesPool.size(), 8u);
    Seconds(1.0f);  // the first trim at 30 s
    ASSERT_EQ(logs.size(), 1u);
    // The number is the highest index used in the period, not a count. Eight sources are indices 0
    // to 7, so the whole pool was needed and nothing is removed, although the latest three plays
    // used less.
    EXPECT_EQ(logs[0], "sounds clean up 7");
    EXPECT_EQ(manager->SourcesPool.size(), 8u);
    // Moves past the first trim, so that the next three plays count towards the second period,
    // which ends at 60 s.
    Seconds(1.0f);
    for (int i = 0; i < 3; ++i) SoundsManager::Play(clip, {}, 1.0f);  // indices 0..2
    Seconds(29.0f);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[1], "sounds clean up 2");
    EXPECT_EQ(manager->SourcesPool.size(), 5u);
}

class Gadgets : public PlayerScene {
protected:
    static Rigidbody* PhysicsBall(const Vector3& at) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(at);
        ball->AddComponent<SphereCollider>();
        return ball->AddComponent<Rigidbody>();
    }
};

// The later player takes over the shared reference. When it is destroyed the reference reads as
// empty and does not fall back to A, which is still in the scene.
TEST_F(Gadgets, ThePlayerSingletonReadsAsNoneOnceThePlayerIsGone) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<PlayerSingleton>();
    GameObject* b = GameObject::Create("B");
    auto* second = b->AddComponent<PlayerSingleton>();
    EXPECT_EQ(PlayerSingleton::Instance.get(), second);
    DestroyImmediate(b);
    EXPECT_FALSE(PlayerSingleton::Instance);
}

TEST_F(Gadgets, ATrainKeepsTheLastSpeedLimitItEntered) {
    GameObject* train = GameObject::Create("Train");
    train->SetTag("Train");
    train->AddComponent<SphereCollider>();
    auto* rb = train->AddComponent<Rigidbody>();
    // Without gravity the train keeps its height and passes through both zones along z.
    rb->SetUseGravity(false);
    auto* push = train->AddComponent<PushForward>();
    push->Force = 50;
    push->MaxVelocity = 100;
    // Both zones are triggers, so they notice the train without stopping it. The limit goes from
    // 100 to 7 at z 5 and to 3 at z 10, and the last one still applies at the end.
    for (auto [z, speed] : {std::pair{5.0f, 7.0f}, std::pair{10.0f, 3.0f}}) {
        GameObject* zone = StaticBox("Limit", {0, 0, z}, {4, 4, 1});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zone->AddComponent<SpeedLimit>()->Speed = speed;
    }
    Seconds(4.0f);
    EXPECT_GT(train->transform()->position().z, 10.0f);
    EXPECT_EQ(push->MaxVelocity, 3.0f);
}

TEST_F(Gadgets, EverySpawnerPressMakesOneMoreAndTheTeleporterSends) {
    GameObject* prototype = GameObject::Create("Crate");
    prototype->SetActive(false);
    GameObject* spawn = GameObject::Create("SpawnPoint");
    spawn->transform()->SetPosition({3, 4, 5});
    auto* spawner = GameObject::Create("Button")->AddComponent<Spawner>();
    spawner->Template = prototype;
    spawner->SpawnPoint = spawn->transform();
    spawner->OnClicked();
    spawner->OnClicked();
    int crates = 0;
    for (Transform* t : GameObject::FindObjectsOfType<Transform>())
        if (t->gameObject()->name().starts_with("Crate") && t->position() == Vector3(3, 4, 5)) ++crates;
    EXPECT_EQ(crates, 2);

    GameObject* dest = GameObject::Create("Destination");
    dest->transform()->SetPosition({50, 10, 0});
    GameObject* pad = StaticBox("Teleporter", {0, 0, 0}, {4, 1, 4});
    pad->AddComponent<Teleporter>()->Point = dest->transform();
    // Starts above the pad and falls onto it. The check leaves a unit of slack on x because the
    // ball goes on moving after it arrives at 50.
    Rigidbody* ball = PhysicsBall({0, 2, 0});
    Seconds(1.0f);
    EXPECT_GT(ball->transform()->position().x, 49.0f);
}

// The seat's input and the angle have opposite signs: -1 turns the wheel to +90 degrees about the
// up axis. Five seconds give the easing time to finish in either direction.
TEST_F(Gadgets, TheWheelEasesToAQuarterTurnAndBack) {
    GameObject* seatObj = GameObject::Create("Seat");
    auto* seat = seatObj->AddComponent<DriverSeat>();
    GameObject* wheel = GameObject::Create("Wheel");
    auto* w = wheel->AddComponent<WheelRotation>();
    w->DriverSeat = seat;
    w->RotSpeed = 5;
    seat->WheelRotation = -1;
    Seconds(5.0f);
    EXPECT_TRUE(wheel->transform()->localRotation() == Quaternion::AngleAxis(90, Vector3::up));
    seat->WheelRotation = 0;
    Seconds(5.0f);
    EXPECT_TRUE(wheel->transform()->localRotation() == Quaternion::identity);
}

// A mirror follows its target's position and switches off its own object in the first frame after
// the target is gone. The glow part leaves the speed unset, so after 1.3 s the material must still
// hold the first colour.
TEST_F(Gadgets, AMirrorWhoseTargetIsGoneHidesAndGlowAtSpeedZeroStays) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->AddComponent<MirrorPositionRotation>()->Target = target->transform();
    Steps(1);
    EXPECT_EQ(mirror->transform()->position(), Vector3(1, 2, 3));
    DestroyImmediate(target);
    Steps(1);
    EXPECT_FALSE(mirror->activeSelf());

    auto* glow = GameObject::Create("Glow")->AddComponent<GlowColorAnimation>();
    glow->glowMaterial = std::make_shared<Material>();
    glow->colorA = Color(1, 0, 0, 1);
    glow->colorB = Color(0, 0, 1, 1);
    Seconds(1.3f);
    EXPECT_EQ(glow->glowMaterial->GetColor("_GlowColorMult"), glow->colorA);
}

using Effects = PlayerScene;

TEST_F(Effects, TheSeaShareOfTheZoom) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    auto* checker = GameObject::Create("Checker")->AddComponent<CameraSeaChecker>();
    checker->mat = std::make_shared<Material>("Sea");
    struct Case {
        float size, pure;
    };
    // The share grows from 0 at size 5 to 0.6 at size 10 and is held at both ends. Halfway, at
    // 7.5, it is (7.5 - 5) / 5 x 0.6 = 0.3.
    for (const Case& k : {Case{7.5f, 0.3f}, Case{10, 0.6f}, Case{14, 0.6f}, Case{5, 0}, Case{2, 0}}) {
        SCOPED_TRACE(k.size);
        c->orthographicSize = k.size;
        Steps(1);
        EXPECT_NEAR(checker->mat->GetFloat("_Pure"), k.pure, 1e-6f);
    }
    // Holds the material on its own, so it can still be read after the checker is destroyed. The
    // value put into _Tile shows that the checker resets this one too, and not just _Pure.
    const auto mat = checker->mat;
    mat->SetFloat("_Tile", 1);
    DestroyImmediate(checker->gameObject());
    EXPECT_EQ(mat->GetFloat("_Pure"), 0.0f);
    EXPECT_EQ(mat->GetFloat("_Tile"), 0.0f);
}

TEST_F(Effects, TheDepthPictureAndTheDepthMode) {
    // The picture keeps the screen's shape: 1024 x 1080 / 1920 = 576.
    EXPECT_EQ(CameraDepth::PictureHeight(1024, 1920, 1080), 576);
    Screen::SetSize(1920, 1080);
    GameObject* obj = GameObject::Create("DepthCamera");
    Camera* cam = obj->AddComponent<Camera>();
    auto* depth = obj->AddComponent<CameraDepth>();
    GameObject* seaObj = GameObject::Create("Sea");
    auto* r = seaObj->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>("Sea"));
    depth->sea = r;
    // No frame has run yet, so the camera is already switched off when the depth component is
    // added.
    EXPECT_FALSE(cam->enabled());
    Steps(1);
    ASSERT_TRUE(depth->depthPicture());
    EXPECT_EQ(depth->depthPicture()->width(), 1024);
    EXPECT_EQ(depth->depthPicture()->height(), 576);
    // The sea's material must hold the very same texture object, since an equal-sized copy would
    // not show what is drawn later.
    EXPECT_EQ(r->sharedMaterial()->GetTexture("_DepTex").get(), depth->depthPicture().get());

    GameObject* main = GameObject::Create("Main");
    Camera* m = main->AddComponent<Camera>();
    // The mode is set as the component is added; no frame runs before the check.
    main->AddComponent<EnableCameraDepthMode>();
    EXPECT_EQ(m->depthTextureMode, DepthTextureMode::Depth);
}

}  // namespace
