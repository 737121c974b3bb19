/*
 * Pins down which hooks a component receives, in what order, and when objects really disappear.
 * Recorder writes each hook into one shared log, and a test acts, calls Take to fetch and empty
 * that log, and compares it with the exact list expected. Engine::Step drives the frames with a
 * chosen time step, so the number of fixed steps is known in advance. Small helper behaviours
 * misbehave from inside their hooks (destroying, adding, deactivating, throwing) to show that the
 * frame survives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

// Shared by all recorders, so the order between different objects can be compared too.
std::vector<std::string> gLog;

// Records each hook as "<name>.<Hook>".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id = "r") : id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { gLog.push_back(id_ + "." + hook); }
    std::string id_;
};

using Log = std::vector<std::string>;

// Swapping leaves gLog empty, so each check sees only what has happened since the last one.
Log Take() {
    Log out;
    out.swap(gLog);
    return out;
}

class SceneLifecycle : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Cleared after the base SetUp, because resetting the engine may destroy objects that
        // still log.
        gLog.clear();
        // The expected numbers of FixedUpdate calls rest on this step.
        Time::SetFixedDeltaTime(0.02f);
    }
};

TEST_F(SceneLifecycle, HookOrderFromCreationToDestruction) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"})) << "an active object wakes as the component is added";

    Engine::Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}))
        << "Start runs once before the first fixed step of the first frame";

    Engine::Step(0.05f);  // time 0.07: fixed steps at 0.04 and 0.06
    EXPECT_EQ(Take(), (Log{"r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    Engine::Step(0.005f);  // time 0.075: no fixed step is due
    EXPECT_EQ(Take(), (Log{"r.Update", "r.LateUpdate"}));

    go->SetActive(false);
    EXPECT_EQ(Take(), (Log{"r.OnDisable"}));
    // Time 0.095: the fixed step at 0.08 passes while the object is off and is not made up for
    // later.
    Engine::Step(0.02f);
    EXPECT_TRUE(Take().empty()) << "an inactive object gets no per-frame calls";

    go->SetActive(true);
    EXPECT_EQ(Take(), (Log{"r.OnEnable"})) << "Awake and Start never run twice";
    // Time 0.115: only the step at 0.10 is due.
    Engine::Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    Destroy(go);
    EXPECT_TRUE(Take().empty()) << "Destroy waits for the end of the frame";
    // Time 0.135, with one fixed step at 0.12. The object still gets the whole frame, and its two
    // closing hooks follow LateUpdate.
    Engine::Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneLifecycle, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // AddComponent does not wake it this time, as the object is already inactive; Awake has to
    // wait for SetActive.
    go->AddComponent<Recorder>();
    Engine::Step(0.02f);
    EXPECT_TRUE(Take().empty());

    go->SetActive(true);
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"}));
    Engine::Step(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneLifecycle, DisabledComponentAwakesButStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable already ran inside AddComponent; what the disabling holds back is Start.
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    Engine::Step(0.02f);
    EXPECT_TRUE(Take().empty()) << "no Start while disabled";
    r->SetEnabled(true);
    Engine::Step(0.02f);
    // OnEnable comes from SetEnabled itself, the rest from the frame after it.
    EXPECT_EQ(Take(), (Log{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneLifecycle, NeverActiveObjectGetsNoOnDestroy) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    DestroyImmediate(go);
    EXPECT_TRUE(Take().empty()) << "OnDestroy only follows an Awake";
}

TEST_F(SceneLifecycle, HandlesResolveToNothingAfterDestroy) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    // A handle converts to one of a base type and still compares equal to the one it came from.
    Ref<Behaviour> baseRef = compRef;
    EXPECT_TRUE(baseRef == compRef);
    EXPECT_TRUE(compRef == r);
    EXPECT_FALSE(compRef == nullptr);
    // Equal handles must have equal hashes, or a lookup in an unordered container would miss them.
    EXPECT_EQ(std::hash<Ref<Recorder>>{}(compRef), std::hash<Ref<Recorder>>{}(Ref<Recorder>(r)));

    Destroy(go);
    EXPECT_TRUE(goRef) << "still there until the frame ends";
    Engine::Step(0.02f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(goRef.get(), nullptr);
    EXPECT_TRUE(goRef == nullptr);

    // A new object reusing the slot must not revive the old handle.
    GameObject* other = GameObject::Create("b");
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(SceneLifecycle, DestroyImmediateAndComponentDestroy) {
    GameObject* go = GameObject::Create("a");
    auto* keep = go->AddComponent<Recorder>("keep");
    auto* gone = go->AddComponent<Recorder>("gone");
    // Drops the Awake and OnEnable entries, so the next check starts with the destruction.
    Take();
    Ref<Recorder> goneRef(gone);
    DestroyImmediate(gone);
    EXPECT_EQ(Take(), (Log{"gone.OnDisable", "gone.OnDestroy"}));
    EXPECT_FALSE(goneRef);
    // The destroyed component has left the object's list by the time the call returns.
    EXPECT_EQ(go->GetComponents<Recorder>(), (std::vector<Recorder*>{keep}));

    Ref<GameObject> goRef(go);
    DestroyImmediate(go);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(Take(), (Log{"keep.OnDisable", "keep.OnDestroy"}));
}

TEST_F(SceneLifecycle, DestroyingTransformIsRefused) {
    GameObject* go = GameObject::Create("a");
    DestroyImmediate(go->transform());
    Destroy(go->transform());
    // Destroy acts at the end of a frame, so its refusal only shows after a step; DestroyImmediate
    // was tested by the call itself.
    Engine::Step(0.02f);
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("Transform"));
}

TEST_F(SceneLifecycle, ChildFollowsParentActiveFlag) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    GameObject* grandchild = GameObject::Create("g", child->transform());
    grandchild->AddComponent<Recorder>("g");
    Take();

    // The child keeps its own flag and only its state in the hierarchy changes. The hook still
    // reaches the component two levels down.
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_EQ(Take(), (Log{"g.OnDisable"}));

    // Switching the child off while its parent is off changes nothing for the grandchild, so no
    // hook may run, neither here nor when the parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(grandchild->activeInHierarchy()) << "its own parent is still off";
    EXPECT_TRUE(Take().empty());
    child->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_EQ(Take(), (Log{"g.OnEnable"}));

    // Reparenting under an inactive object deactivates too.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    grandchild->transform()->SetParent(off->transform());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_EQ(Take(), (Log{"g.OnDisable"}));
}

TEST_F(SceneLifecycle, ParentHooksRunBeforeChildren) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent->transform());
    // The child gets its component before the parent does, so parent first in the log can only
    // come from the hierarchy and not from the order of creation.
    child->AddComponent<Recorder>("c");
    parent->AddComponent<Recorder>("p");
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

// Destroys another object from inside its own Update.
class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    bool immediate = false;
    void Update() override {
        // The handle turns empty once the victim is gone, so the next frame does not try to
        // destroy it again.
        if (!victim) return;
        if (immediate) {
            DestroyImmediate(victim.get());
        } else {
            Destroy(victim.get());
        }
    }
};

TEST_F(SceneLifecycle, DestroyDuringAnotherUpdateIsSafe) {
    struct Case {
        bool immediate;
        Log want;
        const char* why;
    };
    const Case cases[] = {
        {false, {"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"},
         "deferred: the victim finishes the frame, then goes"},
        {true, {"v.OnDisable", "v.OnDestroy"}, "immediate: the victim leaves the lists at once and gets no Update"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // SetUp runs once per test and not per case, so the loop resets the engine itself, and the
        // Take after it drops whatever the reset logged.
        Engine::Reset();
        Take();
        GameObject* a = GameObject::Create("killer");
        auto* killer = a->AddComponent<Killer>();
        GameObject* b = GameObject::Create("victim");
        b->AddComponent<Recorder>("v");
        killer->victim = b;
        killer->immediate = c.immediate;
        // A step of 0 lets no time pass, so no FixedUpdate is due and the expected lists leave it
        // out.
        Engine::Step(0.0f);  // both start; the killer's Update comes first (started first)
        Log log = Take();
        // Start is there in both cases, because all Starts of a frame come before its first
        // Update; the killer can act only after that.
        log.erase(log.begin(), log.begin() + 3);  // Awake, OnEnable, Start
        EXPECT_EQ(log, c.want);
        EXPECT_FALSE(killer->victim);
        // One more frame with the victim gone, to show that the update lists are still in order.
        Engine::Step(0.0f);
    }
}

// Adds a component and a child from Awake.
class Grower : public Behaviour {
public:
    // Runs inside AddComponent<Grower>, so the lists of components and children grow while the
    // engine is still adding this one.
    void Awake() override {
        gameObject()->AddComponent<Recorder>("added");
        GameObject::Create("child", transform())->AddComponent<Recorder>("child");
    }
};

TEST_F(SceneLifecycle, AddComponentDuringAwake) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Grower>();
    // Both new components have woken by the time AddComponent returns, each finishing Awake and
    // OnEnable before the next begins.
    EXPECT_EQ(Take(), (Log{"added.Awake", "added.OnEnable", "child.Awake", "child.OnEnable"}));
    Engine::Step(0.0f);
    // The frame goes phase by phase: every Start, then every Update, then every LateUpdate, and
    // not one object after the other.
    EXPECT_EQ(Take(), (Log{"added.Start", "child.Start", "added.Update", "child.Update", "added.LateUpdate",
                           "child.LateUpdate"}));
}

// Deactivates its own object in Awake.
class ShyAwake : public Behaviour {
public:
    // The object goes inactive between Awake and OnEnable, so the engine has to look at the active
    // flag again before the second hook.
    void Awake() override { gameObject()->SetActive(false); }
    void OnEnable() override { gLog.push_back("shy.OnEnable"); }
};

TEST_F(SceneLifecycle, DeactivatingInAwakeSkipsOnEnable) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<ShyAwake>();
    go->AddComponent<Recorder>("next");
    EXPECT_TRUE(Take().empty()) << "the later component is added to an inactive object";
    EXPECT_FALSE(go->activeSelf());
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

TEST_F(SceneLifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    // Created first, so its Update comes before the recorder's; an exception that ended the frame
    // would cost the recorder its Update and LateUpdate.
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Take();
    Engine::Step(0.0f);
    EXPECT_EQ(Take(), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
    EXPECT_TRUE(LoggedErrorContaining("boom in Update"));
}

TEST_F(SceneLifecycle, LookupsByNameTagTypeAndPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", root->transform());
    GameObject* hand = GameObject::Create("hand", arm->transform());
    hand->SetTag("Grip");
    auto* rec = hand->AddComponent<Recorder>();
    GameObject* hidden = GameObject::Create("hidden", root->transform());
    auto* hiddenRec = hidden->AddComponent<Recorder>();
    // Switched off only after its Recorder was added, so the component is awake but inactive:
    // lookups skip it unless they are called with true.
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("hand"), hand);
    // Without a leading slash a path may start at any object; with one, its first name must be a
    // root.
    EXPECT_EQ(GameObject::Find("arm/hand"), hand);
    EXPECT_EQ(GameObject::Find("/root/arm/hand"), hand);
    EXPECT_EQ(GameObject::Find("/arm/hand"), nullptr) << "arm is not a root";
    EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "inactive objects are not found";
    // Transform::Find starts below the transform it is called on, so the root's own name is not
    // part of the path.
    EXPECT_EQ(root->transform()->Find("arm/hand"), hand->transform());
    EXPECT_EQ(root->transform()->Find("arm/missing"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Grip"), hand);
    EXPECT_TRUE(hand->CompareTag("Grip"));
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), rec);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{rec, hiddenRec}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rec}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{rec, hiddenRec}))
        << "hierarchy order";
    // The upward search begins at the object itself, and every object has a Transform, so the
    // parent's is never reached.
    EXPECT_EQ(rec->GetComponentInParent<Transform>(), hand->transform()) << "self first";
    EXPECT_EQ(hand->GetComponentInParent<Recorder>(), rec);
    // The Recorder sits below arm, and the search goes only upwards.
    EXPECT_EQ(arm->GetComponentInParent<Recorder>(), nullptr);
}

}  // namespace
