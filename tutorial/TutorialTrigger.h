#pragma once

#include <string_view>
#include <vector>

#include "core/EventBus.h"

class TutorialMachine;

// A condition of the running step: it subscribes on Enter, drops every subscription on Exit and
// tells the machine to go on or back. A handler returns right after it moved the machine: the
// move exits this trigger.
class TutorialTrigger {
public:
    explicit TutorialTrigger(TutorialMachine* machine) : machine_(machine) {}
    virtual ~TutorialTrigger() = default;
    TutorialTrigger(const TutorialTrigger&) = delete;
    TutorialTrigger& operator=(const TutorialTrigger&) = delete;

    virtual void Enter() {}
    virtual void Exit() { subscriptions_.clear(); }
    virtual void Tick() {}

protected:
    void Listen(std::string_view event, EventBus::Listener handler);
    void Next();
    void Back(int count);
    TutorialMachine* machine() const { return machine_; }

private:
    TutorialMachine* machine_;
    std::vector<Subscription> subscriptions_;
};

// Never fires (the default of both trigger slots).
class TutorialNeverTrigger final : public TutorialTrigger {
public:
    using TutorialTrigger::TutorialTrigger;
};

// Fires as soon as its step enters.
class TutorialInstantTrigger final : public TutorialTrigger {
public:
    using TutorialTrigger::TutorialTrigger;
    void Enter() override { Next(); }
};
