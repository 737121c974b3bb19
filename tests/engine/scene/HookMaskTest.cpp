/*
 * Checks how the engine marks which hooks a component type overrides and how those marks travel to
 * objects. HookMaskOf gives one mask per type, a GameObject carries the union of its components'
 * masks, and static stamps tell that a mask or a layer has changed somewhere. The stamps are only
 * compared with an earlier reading, never with a fixed number.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "SceneTestFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

namespace {

struct Plain final : Behaviour {};
// Not final, unlike the other receivers, because InheritsAReceiver derives from it.
struct CollisionEnterOnly : Behaviour {
    void OnCollisionEnter(const Collision&) override {}
};
struct CollisionExitOnly final : Behaviour {
    void OnCollisionExit(const Collision&) override {}
};
struct TriggerStayOnly final : Behaviour {
    void OnTriggerStay(Collider&) override {}
};
struct ControllerHits final : Behaviour {
    void OnControllerColliderHit(const ControllerColliderHit&) override {}
};
class PrivateTrigger final : public Behaviour {
    void OnTriggerEnter(Collider&) override {}  // private: cannot be named, so it counts
};
struct UpdatesAndCollides final : Behaviour {
    void Update() override {}
    void OnCollisionStay(const Collision&) override {}
};
// Declares no hook itself, so looking at the type's own members alone would miss the one it
// inherits.
struct InheritsAReceiver final : CollisionEnterOnly {};

TEST(HookMask, ComponentTypesAreMarkedWithTheHooksTheyOverride) {
    using namespace detail;
    struct Case {
        std::uint16_t mask;
        std::uint16_t want;
        const char* why;
    };
    const Case cases[] = {
        {HookMaskOf<Plain>(), 0, "overrides nothing"},
        {HookMaskOf<CollisionEnterOnly>(), kHookCollisionEnter, "one collision hook, not the others"},
        {HookMaskOf<CollisionExitOnly>(), kHookCollisionExit, "exit alone"},
        {HookMaskOf<TriggerStayOnly>(), kHookTriggerStay, "trigger hooks are their own bits"},
        {HookMaskOf<ControllerHits>(), kHookControllerColliderHit, "controller hits"},
        {HookMaskOf<PrivateTrigger>(), kHookTriggerEnter, "a private override still counts"},
        {HookMaskOf<UpdatesAndCollides>(), kHookUpdate | kHookCollisionStay, "frame and contact hooks together"},
        {HookMaskOf<InheritsAReceiver>(), kHookCollisionEnter, "an override in a base class counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.mask, c.want);
    }
}

class ObjectHookMask : public SceneTest {};

TEST_F(ObjectHookMask, FollowsItsComponentsAndItsStampMovesOnlyForContactReceivers) {
    GameObject* go = GameObject::Create("Box");
    EXPECT_EQ(go->hookMask(), 0);

    // The stamp belongs to the class and not to this object, so it has to be read again before
    // each step that is checked.
    std::uint64_t seen = GameObject::hookMaskStamp();
    go->AddComponent<Plain>();
    EXPECT_EQ(GameObject::hookMaskStamp(), seen) << "nothing that receives contacts came";

    auto* a = go->AddComponent<CollisionEnterOnly>();
    EXPECT_EQ(go->hookMask(), detail::kHookCollisionEnter);
    EXPECT_GT(GameObject::hookMaskStamp(), seen) << "a receiver came";

    seen = GameObject::hookMaskStamp();
    // Both components carry the same bit, and the union of equal bits is the same mask.
    auto* b = go->AddComponent<CollisionEnterOnly>();
    EXPECT_EQ(GameObject::hookMaskStamp(), seen) << "the union did not change";

    // Clearing the bits of the component that goes would be wrong here, since b still needs them;
    // the mask has to follow from the components that remain.
    DestroyImmediate(a);
    EXPECT_EQ(go->hookMask(), detail::kHookCollisionEnter) << "the second receiver is still there";
    EXPECT_EQ(GameObject::hookMaskStamp(), seen);

    DestroyImmediate(b);
    EXPECT_EQ(go->hookMask(), 0);
    EXPECT_GT(GameObject::hookMaskStamp(), seen) << "the last receiver went";

    // Taken while the mask is 0. The hook added to the original afterwards must reach copy2 but
    // not this earlier copy.
    GameObject* copy = Instantiate(go);
    seen = GameObject::hookMaskStamp();
    go->AddComponent<TriggerStayOnly>();
    GameObject* copy2 = Instantiate(go);
    EXPECT_EQ(copy->hookMask(), 0);
    EXPECT_EQ(copy2->hookMask(), detail::kHookTriggerStay) << "copies carry their components' marks";
}

TEST_F(ObjectHookMask, LayerStampMovesOnlyWhenALayerChanges) {
    GameObject* go = GameObject::Create("Box");
    std::uint64_t seen = GameObject::layerChangeStamp();
    go->SetLayer(0);
    EXPECT_EQ(GameObject::layerChangeStamp(), seen) << "same layer";
    // After the refusal the object is still on layer 0, so the move to 8 below is its first real
    // change.
    go->SetLayer(40);
    EXPECT_EQ(GameObject::layerChangeStamp(), seen) << "refused";
    go->SetLayer(8);
    EXPECT_GT(GameObject::layerChangeStamp(), seen);
}

}  // namespace
