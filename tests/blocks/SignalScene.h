#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Rigidbody and ConfigurableJoint hold Bullet objects by unique_ptr with inline constructors.
#include <btBulletDynamicsCommon.h>

#include "blocks/connections/ConnectionRules.h"
#include "blocks/connections/ConnectionsManager.h"
#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/EventBus.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/events/ConnectionEventArgs.h"
#include "engine/platform/Debug.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// A fresh scene per test with the connection registry and the rule table, and builders that put
// items together the way their templates do: the device on the item's object, the connection point
// (with its sender and/or receiver) on a child.
class SignalScene : public ::testing::Test {
protected:
    struct Received {
        bool value;
        Guid sender;
        bool removed;  // an input-removed call rather than a value
    };

    void SetUp() override {
        Engine::Reset();
        Debug::SetStderrEnabled(false);
        registry_ = GameObject::Create("Connections")->AddComponent<ConnectionsManager>();
        rules_ = std::make_unique<ConnectionRules>();
        ConnectionRules::SetInstance(rules_.get());
    }
    void TearDown() override {
        rules_.reset();
        Engine::Reset();
        Debug::SetStderrEnabled(true);
    }

    ConnectionRules& rules() { return *rules_; }
    ConnectionsManager& registry() { return *registry_; }

    // A point of `type` on a new child of `item` (a new item object when none), registered.
    Connection* MakePoint(ItemType type, bool sends, bool receives, GameObject* item = nullptr, int limit = 1) {
        if (!item) item = GameObject::Create(std::string(ItemTypeName(type)));
        GameObject* go = GameObject::Create("Point", item->transform());
        if (sends) go->AddComponent<SignalSender>();
        if (receives) go->AddComponent<MultiSignalReceiver>();
        auto* point = go->AddComponent<Connection>();
        point->Type = type;
        point->IsSignalSender = sends;
        point->IsSignalReceiver = receives;
        point->LimitIncomingConnections = limit;
        point->MainObject = item;
        ConnectionEventArgs args;
        args.Connection = point;
        EventBus::DispatchEvent("RegisterConnection", args);
        return point;
    }

    // A receiving point whose receiver logs every call into `log`.
    Connection* MakeRecorder(ItemType type, std::vector<Received>& log, int limit = 1) {
        Connection* point = MakePoint(type, false, true, nullptr, limit);
        auto* r = point->GetComponent<MultiSignalReceiver>();
        r->OnSignalReceived = [&log](bool v, const Guid& g) { log.push_back({v, g, false}); };
        r->OnInputRemoved = [&log](const Guid& g) { log.push_back({false, g, true}); };
        return point;
    }

    std::pair<Switcher*, Connection*> MakeSwitch() {
        GameObject* item = GameObject::Create("Switch");
        auto* sw = item->AddComponent<Switcher>();
        Connection* point = MakePoint(ItemType::Switch, true, false, item);
        sw->SignalSender = point->GetComponent<SignalSender>();
        return {sw, point};
    }

    std::pair<PushButton*, Connection*> MakeButton() {
        GameObject* item = GameObject::Create("PushButton");
        auto* b = item->AddComponent<PushButton>();
        Connection* point = MakePoint(ItemType::PushButton, true, false, item);
        b->SignalSender = point->GetComponent<SignalSender>();
        return {b, point};
    }

    std::pair<Logic*, Connection*> MakeGate(LogicType type, ItemType kind = ItemType::LogicAnd, int limit = 8) {
        GameObject* item = GameObject::Create("Gate");
        auto* gate = item->AddComponent<Logic>();
        Connection* point = MakePoint(kind, true, true, item, limit);
        gate->Type = type;
        gate->SignalSender = point->GetComponent<SignalSender>();
        gate->SignalReceiverInput = point->GetComponent<MultiSignalReceiver>();
        gate->Init();  // as the restorer does, once the fields are in place
        return {gate, point};
    }

    std::pair<Timer*, Connection*> MakeTimer(int32_t bufferSize, int limit = 1) {
        GameObject* item = GameObject::Create("Timer");
        auto* timer = item->AddComponent<Timer>();
        Connection* point = MakePoint(ItemType::Timer, true, true, item, limit);
        timer->SignalSender = point->GetComponent<SignalSender>();
        timer->SignalReceiverInput = point->GetComponent<MultiSignalReceiver>();
        timer->Init();
        timer->SetBufferSize(bufferSize);
        return {timer, point};
    }

    // A bearing item: the Bearing on the item's object, its point on a child.
    std::pair<Bearing*, Connection*> MakeBearing() {
        GameObject* item = GameObject::Create("Bearing");
        auto* bearing = item->AddComponent<Bearing>();
        bearing->RootObject = item;
        return {bearing, MakePoint(ItemType::Bearing, false, false, item, 1)};
    }

    // The four entries of a link from `from` to `to`, each exactly once.
    static void ExpectLinked(const Connection& from, const Connection& to) {
        auto count = [](const auto& list, const Connection& c) {
            int n = 0;
            for (const auto& e : list) n += e.Connection.get() == &c;
            return n;
        };
        auto countOther = [](const std::vector<Ref<Connection>>& list, const Connection& c) {
            int n = 0;
            for (const auto& e : list) n += e.get() == &c;
            return n;
        };
        EXPECT_EQ(count(from.OutgoingConnections, to), 1);
        EXPECT_EQ(count(to.IncomingConnections, from), 1);
        EXPECT_EQ(countOther(from.OtherConnections, to), 1);
        EXPECT_EQ(countOther(to.OtherConnections, from), 1);
        // One line object, shared by both ends.
        for (const auto& out : from.OutgoingConnections)
            if (out.Connection.get() == &to)
                for (const auto& in : to.IncomingConnections)
                    if (in.Connection.get() == &from) {
                        EXPECT_NE(out.LineRenderer.get(), nullptr);
                        EXPECT_EQ(out.LineRenderer.get(), in.LineRenderer.get());
                    }
    }
    static void ExpectUnlinked(const Connection& a, const Connection& b) {
        EXPECT_FALSE(a.OutgoingContains(b));
        EXPECT_FALSE(b.OutgoingContains(a));
        EXPECT_FALSE(a.OtherContains(b));
        EXPECT_FALSE(b.OtherContains(a));
        for (const auto& e : a.IncomingConnections) EXPECT_NE(e.Connection.get(), &b);
        for (const auto& e : b.IncomingConnections) EXPECT_NE(e.Connection.get(), &a);
    }

private:
    ConnectionsManager* registry_ = nullptr;
    std::unique_ptr<ConnectionRules> rules_;
};
