/*
 * Runs the components that belong to a map's scene, and the download manager that fetches the
 * rainy map, against the fixture's folder and a fake web client. Components are created on bare
 * GameObjects, Engine::Step drives their frames, and the tests then look at files, materials,
 * named objects, logs and events. A served response is delivered over the following frames, so a
 * download test can act between the request and its answer. Preferences and MapsServerClient hold
 * static state, so they have to be set before the component that reads them starts.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/maps/DownloadManager.h"
#include "app/maps/MapMaterialChanger.h"
#include "app/maps/MapsViews.h"
#include "app/maps/ReEnableFrontFaces.h"
#include "app/maps/RemoveOldMaps.h"
#include "app/maps/UnderwaterBlur.h"
#include "core/EventBus.h"
#include "core/events/StringEventArgs.h"
#include "core/world/WaterLevel.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/FakeHttp.h"
#include "saves/catalog/MapsServerClient.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/saves/catalog/PythonZip.h"

namespace fs = std::filesystem;

namespace {

class MapSceneComponents : public ShellFixture {
protected:
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
    // A package folder whose scene bundle carries `header` from byte 18 on.
    void InstallBundle(const std::string& id, const std::string& header) {
        const fs::path scene = dir / "maps" / id / "Linux" / "scene";
        fs::create_directories(scene.parent_path());
        std::ofstream(scene, std::ios::binary) << std::string(18, 'U') << header << std::string(200, ' ');
    }
};

// Each folder varies one condition. Desert and Mini Forest carry a 2017 header, Village a 2019
// one, Custom has the old header under an unlisted name, and FlatMap has no bundle to read, which
// counts as a reason to keep it.
TEST_F(MapSceneComponents, OldMapsGoOncePerInstallationAndOnlyThoseNamingA2017Build) {
    InstallBundle("Desert", "2017.4.2f2");
    InstallBundle("Village", "2019.1.0f1");
    InstallBundle("Mini Forest", "2017.1.1");
    InstallBundle("Custom", "2017.4.2f2");  // not in the known list
    fs::create_directories(dir / "maps" / "FlatMap");  // no bundle at all
    GameObject::Create("Cleanup")->AddComponent<RemoveOldMaps>();
    // No frame is stepped before these checks, so the folders are already gone when AddComponent
    // returns.
    EXPECT_FALSE(fs::exists(dir / "maps" / "Desert"));
    EXPECT_FALSE(fs::exists(dir / "maps" / "Mini Forest"));
    EXPECT_TRUE(fs::exists(dir / "maps" / "Village"));
    EXPECT_TRUE(fs::exists(dir / "maps" / "Custom"));
    EXPECT_TRUE(fs::exists(dir / "maps" / "FlatMap"));
    EXPECT_EQ(PlayerPrefs::GetInt("removeoldmaps"), 1);

    // This Desert would qualify again, so its survival shows that the stored removeoldmaps mark
    // stops the second run. Clearing the logs keeps the first run's message out of the count.
    InstallBundle("Desert", "2017.4.2f2");
    logs.clear();
    GameObject::Create("SecondStart")->AddComponent<RemoveOldMaps>();
    EXPECT_TRUE(fs::exists(dir / "maps" / "Desert")) << "a second start reads nothing";
    EXPECT_EQ(Count(logs, "Check and remove maps"), 0);
}

TEST_F(MapSceneComponents, QualityMaterialsFollowThePreferenceAndTheChangeEvent) {
    GameObject* ground = GameObject::Create("Ground");
    auto* renderer = ground->AddComponent<MeshRenderer>();
    auto scene = std::make_shared<Material>(), low = std::make_shared<Material>(), high = std::make_shared<Material>();
    renderer->SetSharedMaterial(scene);
    const auto make = [&](int level) {
        PlayerPrefs::SetInt("BigWorldquality", level);
        GameObject* holder = GameObject::Create("Changer");
        // The holder stays inactive while the fields are filled, since the changer reads them when
        // it is enabled. The preference key is MapName followed by quality, here BigWorldquality.
        holder->SetActive(false);
        auto* changer = holder->AddComponent<MapMaterialChanger>();
        changer->Renderers = {Ref<MeshRenderer>(renderer)};
        changer->Materials = {low, high};
        changer->MapName = "BigWorld";
        holder->SetActive(true);
        return holder;
    };
    // The level is an index into Materials: with two entries 0 is low, 1 is high, and 5 is out of
    // range, both on enable and on the event.
    GameObject* five = make(5);
    EXPECT_EQ(renderer->sharedMaterial(), scene) << "a level past the materials changes nothing";
    EventBus::DispatchEvent("OnMapQualityChanged");
    EXPECT_EQ(renderer->sharedMaterial(), scene);
    DestroyImmediate(five);

    GameObject* zero = make(0);
    EXPECT_EQ(renderer->sharedMaterial(), scene) << "a fresh map at 0 keeps its scene materials";
    DestroyImmediate(zero);
    make(1);
    EXPECT_EQ(renderer->sharedMaterial(), high);
    // Level 0 means different things by moment: on enable it leaves the scene's materials alone,
    // while after a change event it applies Materials[0]. That is how switching back from high
    // ends at low and not at the scene's own material.
    PlayerPrefs::SetInt("BigWorldquality", 0);
    EventBus::DispatchEvent("OnMapQualityChanged");
    EXPECT_EQ(renderer->sharedMaterial(), low) << "turned off after a change: the first set";
}

TEST_F(MapSceneComponents, TheBigWorldGroundGetsItsTwoMaterialsAndTheCameraTheUnderwaterTint) {
    GameObject* ground = GameObject::Create("Ground");
    GameObject* box = GameObject::Create("Plain", ground->transform());
    auto* renderer = box->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>());
    GameObject* camera = GameObject::Create("Camera");
    MapsViews::AddToBuildScene(camera, "BigWorld");
    auto* changer = GameObject::Find("MapMaterialChanger")->GetComponent<MapMaterialChanger>();
    ASSERT_EQ(changer->Materials.size(), 2u);
    EXPECT_EQ(renderer->sharedMaterial(), changer->Materials[1]) << "better textures are on by default";
    EXPECT_NE(changer->Materials[1]->mainTexture(), nullptr);

    // No water in this scene: the effect turns itself off and the tint stays hidden.
    auto* effect = camera->GetComponent<UnderwaterBlur>();
    ASSERT_NE(effect, nullptr);
    // Far below zero, the camera would count as submerged at any usual water height, yet with no
    // WaterLevel to compare against the effect disables itself.
    camera->transform()->SetPosition({0, -50, 0});
    Frames();
    EXPECT_FALSE(effect->enabled());
    EXPECT_EQ(GameObject::Find("UnderwaterTint"), nullptr);
}

TEST_F(MapSceneComponents, UnderwaterTintAndSoundFollowTheCameraAcrossTheWaterLevel) {
    GameObject* water = GameObject::Create("Water");
    water->AddComponent<WaterLevel>();
    water->transform()->SetPosition({0, 2, 0});
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 5, 0});
    MapsViews::AddToBuildScene(camera, "SpaceWorld");
    EXPECT_EQ(GameObject::Find("MapMaterialChanger"), nullptr) << "only the big world swaps its ground";
    auto* effect = camera->GetComponent<UnderwaterBlur>();
    Frames();
    EXPECT_TRUE(effect->enabled());
    EXPECT_FLOAT_EQ(effect->WaterY, 2);
    EXPECT_EQ(GameObject::Find("UnderwaterTint"), nullptr);
    // The water is at height 2 and the camera goes from 5 to 1 to 3, so it crosses the surface in
    // both directions. One frame is enough for each switch.
    camera->transform()->SetPosition({0, 1, 0});
    Frames(1);
    EXPECT_NE(GameObject::Find("UnderwaterTint"), nullptr);
    EXPECT_TRUE(effect->Audio->isPlaying() || effect->Audio->clip() == nullptr);
    camera->transform()->SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(GameObject::Find("UnderwaterTint"), nullptr);
    EXPECT_FALSE(effect->IsUnderwater);
}

TEST_F(MapSceneComponents, TheFrontIsHiddenUntilTheFrameEnds) {
    GameObject* front = GameObject::Create("Front");
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    // Front is assigned before the holder is activated, because enabling is what hides it; one
    // full frame later it is shown again.
    holder->AddComponent<ReEnableFrontFaces>()->Front = Ref<GameObject>(front);
    holder->SetActive(true);
    EXPECT_FALSE(front->activeSelf());
    Frames(1);
    EXPECT_TRUE(front->activeSelf());
}

// The download manager of the menu scene with a fake web client.
class DownloadManagerTest : public MapSceneComponents {
protected:
    void SetUp() override {
        MapSceneComponents::SetUp();
        MapsServerClient::ApiBase = "http://maps.test/system/api/";
        MapsServerClient::ArchiveBase = "https://cdn.test/maps/";
        // The client keeps a raw pointer to this fixture's http member in a static, which outlives
        // the test, so TearDown sets it back to nullptr.
        MapsServerClient::Http = &http;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        manager = MapsViews::BuildDownloadManager(canvas->transform());
        errorSub = EventBus::AddListener("NewErrorMessage", [this](const EventArgs& e) {
            if (const auto* s = e.As<StringEventArgs>()) errors.push_back(s->Text);
        });
    }
    void TearDown() override {
        errorSub.Reset();
        MapsServerClient::ApiBase.clear();
        MapsServerClient::ArchiveBase.clear();
        MapsServerClient::Http = nullptr;
        MapSceneComponents::TearDown();
    }
    std::string Zip(const std::string& entries) { return PythonZip(dir, entries); }
    void Serve(HttpResponse response) {
        // The client joins ArchiveBase, the id as a folder, and a file named id-Linux.zip; a
        // change in that scheme would leave this response unused.
        http.SetResponse(HttpMethod::Get, "https://cdn.test/maps/RainyWorld/RainyWorld-Linux.zip", std::move(response));
    }
    bool PanelShown() const { return manager->Root->activeSelf(); }

    FakeHttp http;
    DownloadManager* manager = nullptr;
    std::vector<std::string> errors;
    Subscription errorSub;
};

TEST_F(DownloadManagerTest, TheRainyArchiveUnpacksIntoPaidThenTheContinuationRunsOnce) {
    Serve({200, Zip("z.writestr('info.json', '{}')\nz.writestr('Linux/scene', '{}')"), {}, ""});
    int continued = 0;
    DownloadManager::Instance()->DownloadRainyMapAndUnzip([&] { ++continued; });
    EXPECT_TRUE(PanelShown());
    Frames();
    EXPECT_TRUE(fs::is_regular_file(dir / "paid" / "RainyWorld" / "Linux" / "scene"));
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Count(events, "download rainy"), 1);
    EXPECT_EQ(http.requests().size(), 2u) << "the archive and its download report";
    // A second unpack (the continuation is spent) does not run it again.
    manager->Unzip("RainyWorld", "paid");
    EXPECT_EQ(continued, 1);
}

// continued and errors run through all four attempts, so the expected error count goes 1, 2, 2, 3
// while continued must stay 0.
TEST_F(DownloadManagerTest, OfflineABrokenArchiveOrACancelNeverRunTheContinuation) {
    int continued = 0;
    // Status 0 with an error text stands for a request that never got an answer, and the text
    // reaches the error event unchanged.
    Serve({0, "", {}, "Could not resolve host: cdn.test"});
    manager->DownloadRainyMapAndUnzip([&] { ++continued; });
    Frames();
    EXPECT_EQ(errors, (std::vector<std::string>{"Could not resolve host: cdn.test"}));
    EXPECT_FALSE(PanelShown());

    Serve({200, "PK not really a zip", {}, ""});
    manager->DownloadRainyMapAndUnzip([&] { ++continued; });
    Frames();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].starts_with("Map RainyWorld cannot be installed")) << errors[1];
    EXPECT_FALSE(fs::exists(dir / "paid" / "RainyWorld")) << "no partial folder";
    EXPECT_FALSE(PanelShown()) << "the panel does not hang after an extraction error";

    Serve({200, Zip("z.writestr('info.json', '{}')"), {}, ""});
    manager->DownloadRainyMapAndUnzip([&] { ++continued; });
    // Cancelled before a frame runs, with a valid archive waiting, so the cancel alone keeps the
    // folder, the archive and the callback from appearing.
    manager->CancelDownload();
    Frames();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(fs::exists(DownloadManager::ArchivePath("RainyWorld")));
    EXPECT_FALSE(fs::exists(dir / "paid" / "RainyWorld"));
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(errors.size(), 2u) << "a cancel calls nothing back";

    MapsServerClient::ArchiveBase.clear();
    manager->DownloadRainyMapAndUnzip([&] { ++continued; });
    // Checked without stepping a frame: the missing address is reported within the call itself.
    EXPECT_EQ(errors.size(), 3u) << "no address: the error, no request";
    EXPECT_EQ(continued, 0);
}

}  // namespace

TEST_F(MapSceneComponents, AGroundBuiltAfterTheCoreSceneStillGetsItsMaterials) {
    // From the menus the world's scene, with its ground, comes after the core scene.
    MapsViews::AddToBuildScene(nullptr, "BigWorld");
    EXPECT_EQ(GameObject::Find("MapMaterialChanger"), nullptr);
    GameObject* ground = GameObject::Create("Ground");
    auto* renderer = GameObject::Create("Plain", ground->transform())->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>());
    Frames();
    GameObject* holder = GameObject::Find("MapMaterialChanger");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), holder->GetComponent<MapMaterialChanger>()->Materials[1]);
    // More frames after the swap, to show that the wait for the ground has ended and does not add
    // another changer.
    Frames();
    EXPECT_EQ(GameObject::FindObjectsOfType<MapMaterialChanger>().size(), 1u) << "added once";
}
