/*
 * Checks that Instantiate copies a whole object tree, points references inside it at the copies,
 * places the result and only then wakes it. Linker is the probe: it holds the references to be
 * remapped and notes in Awake what it could see at that moment. The later tests go through
 * Resources, where a registered factory builds a hidden prototype that each Instantiate by path
 * then copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace {

// Holds references of every kind and a plain field, and records when it wakes.
class Linker : public Behaviour {
public:
    Ref<GameObject> object;
    Ref<Transform> target;
    Ref<Linker> peer;
    std::vector<Ref<Behaviour>> list;
    int value = 0;
    // A plain field like value, so a copy starts from the original's count and not from zero.
    int awakeCount = 0;
    bool peerResolvedInAwake = false;
    Vector3 positionInAwake;

    void Awake() override {
        ++awakeCount;
        peerResolvedInAwake = static_cast<bool>(peer);
        positionInAwake = transform()->position();
    }
};

class SceneInstantiate : public SceneTest {};

TEST_F(SceneInstantiate, CopiesTreeAndRemapsInnerRefs) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("machine");
    root->SetTag("Machine");
    root->SetLayer(3);
    GameObject* part = GameObject::Create("part", root->transform());
    part->transform()->SetLocalPosition({0, 1, 0});
    GameObject* off = GameObject::Create("off", root->transform());
    off->SetActive(false);

    auto* a = root->AddComponent<Linker>();
    auto* b = part->AddComponent<Linker>();
    a->value = 42;
    a->object = part;
    a->target = part->transform();
    a->peer = b;
    // One entry points at the child's component and one back at its owner, so both directions are
    // remapped inside a container.
    a->list = {b, a};
    // The one reference that leaves the tree; the copy must keep it as it is.
    b->object = outside;
    b->peer = a;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "machine(Clone)");
    EXPECT_EQ(copy->tag(), "Machine");
    EXPECT_EQ(copy->layer(), 3);
    ASSERT_EQ(copy->transform()->childCount(), 2);
    GameObject* copyPart = copy->transform()->GetChild(0)->gameObject();
    GameObject* copyOff = copy->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(copyPart->name(), "part") << "only the root gets the suffix";
    EXPECT_FALSE(copyOff->activeSelf()) << "active flags are copied";
    EXPECT_EQ(copyPart->transform()->localPosition(), Vector3(0, 1, 0));

    auto* ca = copy->GetComponent<Linker>();
    auto* cb = copyPart->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, a);
    EXPECT_EQ(ca->value, 42) << "fields copy by the copy constructor";
    EXPECT_EQ(ca->object.get(), copyPart) << "Ref to an object inside the tree";
    EXPECT_EQ(ca->target.get(), copyPart->transform()) << "Ref to a Transform inside the tree";
    EXPECT_EQ(ca->peer.get(), cb);
    ASSERT_EQ(ca->list.size(), 2u);
    EXPECT_EQ(ca->list[0].get(), cb) << "Refs inside containers too";
    EXPECT_EQ(ca->list[1].get(), ca);
    EXPECT_EQ(cb->object.get(), outside) << "Refs outside the tree stay";
    EXPECT_EQ(cb->peer.get(), ca);
    // The original woke inside AddComponent, before its peer was set, so its flag is false; the
    // true seen here was written by the copy's own Awake.
    EXPECT_TRUE(cb->peerResolvedInAwake) << "Awake runs after the remapping";
    // 1 copied from the original, plus 1.
    EXPECT_EQ(ca->awakeCount, 2) << "the copied count, plus the copy's own Awake";

    // The original is untouched.
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->list[0].get(), b);
}

TEST_F(SceneInstantiate, PoseAndParent) {
    GameObject* original = GameObject::Create("o");
    original->transform()->SetPosition({1, 0, 0});
    original->AddComponent<Linker>();
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({0, 10, 0});

    // With the parent at y = 10 the kept local position (1, 0, 0) means (1, 10, 0) in the world.
    // In the world-space call below it is the other way round: the local position has to become
    // (1, -10, 0).
    GameObject* local = Instantiate(original, parent);
    EXPECT_EQ(local->transform()->parent(), parent);
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 0, 0)) << "keeps the local pose under the parent";

    GameObject* world = Instantiate(original, parent, true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0)) << "instantiateInWorldSpace keeps the world pose";

    GameObject* placed = Instantiate(original, Vector3(5, 5, 5), Quaternion::Euler(0, 90, 0), parent);
    EXPECT_EQ(placed->transform()->position(), Vector3(5, 5, 5));
    EXPECT_EQ(placed->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    // The position was recorded inside Awake, so this fails if the copy is woken first and moved
    // afterwards.
    EXPECT_EQ(placed->GetComponent<Linker>()->positionInAwake, Vector3(5, 5, 5)) << "posed before Awake";

    // Given a component, Instantiate copies the object it sits on and returns the matching
    // component of the copy.
    Linker* copied = Instantiate(original->GetComponent<Linker>());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->gameObject(), original);
}

TEST_F(SceneInstantiate, NullOriginalIsAnError) {
    // The cast settles which overload is meant, since Instantiate also takes components and
    // template paths.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("null"));
}

TEST_F(SceneInstantiate, TemplatesBuildOncePrototypesStayHidden) {
    int builds = 0;
    // The factory holds builds by reference, so it must not run after this test has ended.
    Resources::Register("Prefabs/Items/Lamp", [&builds] {
        ++builds;
        GameObject* go = GameObject::Create("Lamp");
        go->AddComponent<Linker>()->value = 7;
        GameObject::Create("Bulb", go->transform());
        return go;
    });
    EXPECT_TRUE(Resources::IsRegistered("Prefabs/Items/Lamp"));

    GameObject* proto = Resources::Load("Prefabs/Items/Lamp");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->activeInHierarchy()) << "the prototype never wakes";
    // The factory creates its object in the usual way, and AddComponent would wake a component on
    // an active object; a count of 0 shows that hooks are held back while a prototype is built.
    EXPECT_EQ(proto->GetComponent<Linker>()->awakeCount, 0);
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);
    // The argument true includes inactive objects, so being inactive is not what hides the
    // prototype here.
    EXPECT_EQ(GameObject::FindObjectOfType<Linker>(true), nullptr) << "prototypes are in no loaded scene";

    Transform* shelf = GameObject::Create("shelf")->transform();
    GameObject* a = Instantiate("Prefabs/Items/Lamp", shelf, Vector3(0, 2, 0), Quaternion::identity);
    GameObject* b = Instantiate("Prefabs/Items/Lamp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Load and the two Instantiate calls share one prototype, so the factory ran once in all.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), shelf);
    EXPECT_EQ(a->transform()->position(), Vector3(0, 2, 0));
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->GetComponent<Linker>()->value, 7);
    // 1 and not 2 as in the tree test, because the prototype's own count was still 0 when it was
    // copied.
    EXPECT_EQ(a->GetComponent<Linker>()->awakeCount, 1);
    EXPECT_NE(a->transform()->Find("Bulb"), nullptr);
    EXPECT_EQ(GameObject::Find("Lamp(Clone)"), a);
}

TEST_F(SceneInstantiate, UnknownOrBrokenTemplateIsALoggedError) {
    EXPECT_EQ(Resources::Load("Prefabs/Nope"), nullptr);
    EXPECT_EQ(Instantiate("Prefabs/Nope"), nullptr);
    EXPECT_EQ(Instantiate("Prefabs/Nope", nullptr, Vector3::zero, Quaternion::identity), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("Prefabs/Nope"));

    // A factory may return null; that becomes a logged error and a null result.
    Resources::Register("Prefabs/Empty", [] { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(Instantiate("Prefabs/Empty"), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("built no object"));

    // An exception must not leave Instantiate: its text goes to the log and the caller gets null.
    Resources::Register("Prefabs/Throws", []() -> GameObject* { throw std::runtime_error("factory failed"); });
    EXPECT_EQ(Instantiate("Prefabs/Throws"), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("factory failed"));
    EXPECT_EQ(Instantiate("Prefabs/Nope"), nullptr) << "still answering after a failing factory";
}

}  // namespace
