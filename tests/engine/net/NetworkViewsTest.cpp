/*
 * Puts three clients with their NetworkViews in one room and one process and checks how view ids,
 * streamed state and instantiated objects follow their owner. The copies of an object live side by
 * side in the same Engine and are told apart by the NetworkViews they are registered with. State
 * travels from the owner's component through its view and the hub to the copies that carry the
 * same id; Cycle makes the views send, then delivers.
 */
#include <gtest/gtest.h>

#include "engine/net/AnimatorView.h"
#include "engine/net/INetworkObservable.h"
#include "engine/net/NetHub.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkView.h"
#include "engine/net/NetworkViews.h"
#include "engine/net/RealtimeClient.h"
#include "engine/platform/Debug.h"
#include "engine/render/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace {

// Streams one int; counts the reads on the receiving side.
class Counter final : public Behaviour, public INetworkObservable {
public:
    int value = 0;
    int reads = 0;
    // Serves both directions, so what is written and what is read must match in number and order.
    // The read is counted before the type check, so an update with a wrong type still shows in
    // reads.
    void OnNetworkSerialize(NetStream& s) override {
        if (s.IsWriting()) {
            s.SendNext(std::int32_t(value));
            return;
        }
        ++reads;
        if (const auto* v = s.ReceiveNext().Get<std::int32_t>()) value = *v;
    }
};

class Views : public ::testing::Test {
protected:
    Views() {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        for (auto* c : {&a, &b, &c}) c->Connect("hub", "1.0");
        Pump();
        a.CreateRoom("r", {}, "");
        Pump();
        b.JoinRoom("r");
        // The ids expected in the tests rest on this order: a is actor 1, b is 2 and c is 3.
        c.JoinRoom("r");
        Pump();
    }
    ~Views() override {
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }
    void Pump() { hub.Pump({&a, &b, &c}); }
    // One send cycle of every client, then delivery.
    void Cycle() {
        // The step is one full send interval, so each view system gets its turn to send once per
        // cycle.
        for (auto* v : {&va, &vb, &vc}) v->Update(1.0 / va.SerializationRate);
        Pump();
    }
    // A copy of a player's object on one client, streaming a Counter.
    static Counter* Copy(NetworkViews& views, int viewId, ViewSynchronization sync, bool allocate = false) {
        // With allocate set, the copy gets a fresh id, which makes the client its owner, and
        // viewId is ignored. Otherwise it takes the id of an existing object and acts as the
        // remote copy.
        GameObject* go = GameObject::Create("player");
        auto* counter = go->AddComponent<Counter>();
        auto* view = go->AddComponent<NetworkView>();
        view->Synchronization = sync;
        view->ObservedComponents.push_back(Ref<Component>(counter));
        if (allocate)
            views.AllocateViewID(*view);
        else
            views.SetViewID(*view, viewId);
        return counter;
    }

    NetHub hub;
    RealtimeClient a{hub.CreateTransport()}, b{hub.CreateTransport()}, c{hub.CreateTransport()};
    // These hold references to the clients, so they are declared after them and destroyed first.
    NetworkViews va{a}, vb{b}, vc{c};
};

TEST_F(Views, IdsAreRoomUniqueAndOwnedByTheirActor) {
    GameObject* go = GameObject::Create("x");
    auto* first = go->AddComponent<NetworkView>();
    auto* second = go->AddComponent<NetworkView>();
    ASSERT_TRUE(vb.AllocateViewID(*first));
    ASSERT_TRUE(vb.AllocateViewID(*second));
    // The id carries its owner: actor 2 times 1,000, plus a count from 1. That is how the copy
    // given 2001 on a client below knows that it belongs to actor 2.
    EXPECT_EQ(first->ViewID(), 2001);
    EXPECT_EQ(second->ViewID(), 2002);
    EXPECT_TRUE(first->IsMine());
    auto* received = GameObject::Create("y")->AddComponent<NetworkView>();
    va.SetViewID(*received, 2001);
    EXPECT_EQ(received->OwnerActorNr(), 2);
    EXPECT_FALSE(received->IsMine());
}

TEST_F(Views, EachModeSendsWhenItShould) {
    struct Case {
        ViewSynchronization sync;
        int readsWhenUnchanged;  // extra reads after a cycle with no change
        const char* why;
    };
    const Case cases[] = {
        {ViewSynchronization::ReliableDeltaCompressed, 0, "a delta with nothing in it is not sent"},
        {ViewSynchronization::UnreliableOnChange, 0, "unchanged: nothing sent"},
        {ViewSynchronization::Unreliable, 1, "sent every cycle"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Counter* mine = Copy(va, 0, k.sync, true);
        const int id = mine->GetComponent<NetworkView>()->ViewID();
        Counter* theirs = Copy(vb, id, k.sync);
        mine->value = 5;
        Cycle();
        EXPECT_EQ(theirs->value, 5);
        const int reads = theirs->reads;
        Cycle();
        EXPECT_EQ(theirs->reads - reads, k.readsWhenUnchanged);
        mine->value = 6;
        Cycle();
        EXPECT_EQ(theirs->value, 6);
        // Changes the receiving copy behind the owner's back. Unreliable sends 6 again and puts it
        // right; the other two modes see no change at the owner and send nothing, so 100 stays.
        theirs->value = 100;
        Cycle();
        EXPECT_EQ(theirs->value, k.readsWhenUnchanged ? 6 : 100) << "only the owner's copy writes";
    }
}

TEST_F(Views, UpdatesFromAnyoneButTheOwnerAreIgnored) {
    Counter* mine = Copy(va, 0, ViewSynchronization::Unreliable, true);
    const int id = mine->GetComponent<NetworkView>()->ViewID();
    Counter* theirs = Copy(vb, id, ViewSynchronization::Unreliable);
    mine->value = 5;
    Cycle();
    // Carol packs an update by hand for alice's view, a list of one [id, [value]] entry. The id is
    // valid and the value well formed, so the sender is the one thing wrong with it.
    c.RaiseViewEvent(1, NetValue(NetArray{NetValue(NetArray{NetValue(id), NetValue(NetArray{NetValue(99)})})}), {},
                     SendMode::Reliable);
    Pump();
    EXPECT_EQ(theirs->value, 5);
}

TEST_F(Views, AnimatorParametersFollowTheOwner) {
    auto make = [](NetworkViews& views, int id) {
        GameObject* go = GameObject::Create("animated");
        auto* animator = go->AddComponent<Animator>();
        auto* sync = go->AddComponent<AnimatorView>();
        sync->SetParameterSynchronized("Horizontal", AnimatorView::ParameterType::Float, AnimatorView::SynchronizeType::Continuous);
        sync->SetParameterSynchronized("Ground", AnimatorView::ParameterType::Bool, AnimatorView::SynchronizeType::Discrete);
        sync->SetParameterSynchronized("Jump", AnimatorView::ParameterType::Trigger, AnimatorView::SynchronizeType::Discrete);
        auto* view = go->AddComponent<NetworkView>();
        view->Synchronization = ViewSynchronization::ReliableDeltaCompressed;
        view->ObservedComponents.push_back(Ref<Component>(sync));
        // An id of 0 asks for a new one, as the owner does; the copy passes the owner's id.
        if (id) views.SetViewID(*view, id);
        else views.AllocateViewID(*view);
        return animator;
    };
    Animator* mine = make(va, 0);
    Animator* theirs = make(vb, mine->GetComponent<NetworkView>()->ViewID());
    mine->SetFloat("Horizontal", 0.5f);
    mine->SetBool("Ground", true);
    mine->SetTrigger("Jump");
    Cycle();
    EXPECT_FLOAT_EQ(theirs->GetFloat("Horizontal"), 0.5f);
    EXPECT_TRUE(theirs->GetBool("Ground"));
    EXPECT_TRUE(theirs->GetBool("Jump")) << "a set trigger is set on the copy";
}

TEST_F(Views, InstantiatedObjectsAreOwnedByTheirCreatorAndDestroyedEverywhere) {
    // The prefab is a function that builds the object, so each client can make its own copy from
    // the path alone.
    Resources::Register("Prefabs/Items/Guns/MortarProjectileOnlinePrefab", [] {
        GameObject* go = GameObject::Create("shell");
        go->AddComponent<NetworkView>();
        return go;
    });
    GameObject* shell = va.Instantiate("Prefabs/Items/Guns/MortarProjectileOnlinePrefab", Vector3(1, 2, 3),
                                       Quaternion::identity, NetArray{NetValue(2.0f)});
    ASSERT_NE(shell, nullptr);
    const int id = shell->GetComponent<NetworkView>()->ViewID();
    Pump();
    int destroyed = 0;
    // One pump after Instantiate, the three clients must have the object under the same id, with
    // the creation data and position, and only the creator may call it its own.
    for (NetworkViews* v : {&va, &vb, &vc}) {
        NetworkView* view = v->Find(id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->IsMine(), v == &va);
        EXPECT_EQ(view->InstantiationData, (NetArray{NetValue(2.0f)}));
        EXPECT_EQ(view->transform()->position(), Vector3(1, 2, 3));
        view->OnNetworkDestroy = [&] { ++destroyed; };
    }
    // This must fail at once, without a pump, and leave the object for its owner to destroy in the
    // next line.
    EXPECT_FALSE(vb.Destroy(vb.Find(id)->gameObject())) << "not the owner, not the master";
    EXPECT_TRUE(va.Destroy(shell));
    Pump();
    EXPECT_EQ(destroyed, 3) << "the destroyed callback runs on every copy";
    for (NetworkViews* v : {&va, &vb, &vc}) EXPECT_EQ(v->Find(id), nullptr);

    // This object is left alive on purpose of the next check: nobody calls Destroy on it, so its
    // removal has to come from carol's departure.
    GameObject* left = vc.Instantiate("Prefabs/Items/Guns/MortarProjectileOnlinePrefab", Vector3::zero,
                                      Quaternion::identity);
    const int leftId = left->GetComponent<NetworkView>()->ViewID();
    Pump();
    ASSERT_NE(vb.Find(leftId), nullptr);
    c.LeaveRoom();
    Pump();
    EXPECT_EQ(vb.Find(leftId), nullptr) << "a leaver's objects go with it";
    EXPECT_EQ(va.Find(leftId), nullptr);
    // Registered prefabs are static state, so they are removed before another test runs.
    Resources::Clear();
}

}  // namespace
