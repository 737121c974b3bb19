/*
 * Checks how scenes are built, replaced, added and unloaded, both at once and across frames. The
 * fixture registers two builders whose objects carry a Waker, which writes its Awake and OnDestroy
 * calls to a shared list. Tests load by name and compare that list with what can still be found.
 * Outside a frame a load takes effect before the call returns; a load requested during Update
 * waits for the end of the frame, and an async load is spread over two steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

// Written by the Waker hooks. Tests that create Wakers of their own clear it again before the load
// they check.
std::vector<std::string> gEvents;

// Sees its sibling object from Awake (the whole scene exists before anything wakes).
class Waker : public Behaviour {
public:
    // Object a is created before b, so "Awake a sees b" can only be written if waking waits until
    // the builder has created both.
    void Awake() override { gEvents.push_back("Awake " + name() + (GameObject::Find("b") ? " sees b" : "")); }
    void OnDestroy() override { gEvents.push_back("OnDestroy " + name()); }
};

// Asks for a scene load from inside a frame.
class Loader : public Behaviour {
public:
    std::string scene;
    void Update() override {
        // During a frame the load is put off, so this object still exists when the call returns
        // and the next line may touch its member.
        if (!scene.empty()) SceneManager::LoadScene(scene);
        // Emptying the name keeps a later Update from asking for the load again.
        scene.clear();
    }
};

class SceneLoading : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        gEvents.clear();
        SceneManager::RegisterScene("World", [] {
            GameObject::Create("a")->AddComponent<Waker>();
            GameObject::Create("b")->AddComponent<Waker>();
        });
        // A builder may also take the Scene it fills. Here the object's name records which scene
        // was passed in, giving "menu:Menu".
        SceneManager::RegisterScene("Menu", [](Scene s) { GameObject::Create("menu:" + s.name())->AddComponent<Waker>(); });
    }
};

// A single load destroys the old scene's objects before the new ones wake, while an object moved
// out by DontDestroyOnLoad gets neither call.
TEST_F(SceneLoading, SingleLoadReplacesScenesAndKeepsDontDestroyOnLoad) {
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Waker>();
    DontDestroyOnLoad(keeper);
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Waker>();
    // A Ref turns false once its object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> doomedRef(doomed);
    gEvents.clear();

    std::vector<std::string> loaded;
    // Declared after the list its callback writes to, so the token is destroyed before the list.
    CallbackToken token =
        SceneManager::AddSceneLoaded([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    ASSERT_TRUE(SceneManager::LoadScene("World"));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"OnDestroy doomed", "Awake a sees b", "Awake b sees b"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"World"}));
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_EQ(GameObject::Find("keeper"), keeper) << "DontDestroyOnLoad objects are still found";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "World");
    // The keeper's own "DontDestroyOnLoad" scene is not part of this count, and the keeper is not
    // among the two roots of World.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
}

// An additive load leaves the active scene alone until SetActiveScene is called. Once menu is
// active, world can be unloaded, but menu is then the last scene and its unload is refused.
TEST_F(SceneLoading, AdditiveLoadKeepsActiveScene) {
    ASSERT_TRUE(SceneManager::LoadScene("World"));
    const Scene world = SceneManager::GetActiveScene();
    ASSERT_TRUE(SceneManager::LoadScene("Menu", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), world);
    const Scene menu = SceneManager::GetSceneByName("Menu");
    ASSERT_TRUE(menu.isLoaded());
    ASSERT_EQ(menu.rootCount(), 1);
    EXPECT_EQ(menu.GetRootGameObjects()[0]->name(), "menu:Menu") << "the builder gets its scene";
    EXPECT_NE(GameObject::Find("a"), nullptr);

    EXPECT_TRUE(SceneManager::SetActiveScene(menu));
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_EQ(fresh->scene(), menu) << "new roots go to the active scene";

    ASSERT_TRUE(SceneManager::UnloadScene(world));
    EXPECT_FALSE(world.IsValid());
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_FALSE(SceneManager::UnloadScene(menu)) << "the last scene stays";
}

// The first step builds the new scene and stops at progress 0.9, with the old scene still in place
// and nothing awake. The second step swaps the scenes, wakes the new objects and runs the
// completion callback once.
TEST_F(SceneLoading, AsyncLoadReportsProgressThenCompletes) {
    GameObject* old = GameObject::Create("old");
    int completions = 0;
    AsyncOperation op = SceneManager::LoadSceneAsync("World");
    op.OnCompleted([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.isDone());
    });
    EXPECT_FLOAT_EQ(op.progress(), 0.0f);
    EXPECT_FALSE(op.isDone());

    Engine::Step(0.02f);
    EXPECT_FLOAT_EQ(op.progress(), 0.9f);
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(gEvents.empty()) << "built but not awake yet";
    EXPECT_EQ(GameObject::Find("old"), old);

    Engine::Step(0.02f);
    EXPECT_TRUE(op.isDone());
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Awake a sees b", "Awake b sees b"}));
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "World");
    // The level clock restarts when the new scene takes over, not when the load was requested.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);

    int late = 0;
    op.OnCompleted([&](AsyncOperation&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added when done runs at once";
    // The 0.5 s frame is cut to the default maximum of 1/3 s, and the level clock follows that
    // capped time.
    Engine::Step(0.5f);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f / 3.0f) << "capped frame";
}

TEST_F(SceneLoading, LoadFromInsideAFrameWaitsForTheFrameEnd) {
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->scene = "World";
    // The load destroys the loader, so its survival is checked through a Ref and not through the
    // raw pointer.
    Ref<Loader> ref(loader);
    Engine::Step(0.02f);
    EXPECT_FALSE(ref) << "the single load replaced the caller's scene after its Update";
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(SceneLoading, UnknownSceneIsALoggedError) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A failed async load still returns an operation that can be queried, and it is already done,
    // so a caller waiting on it does not hang.
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(LoggedErrorContaining("Nowhere"));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
