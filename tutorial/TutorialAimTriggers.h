#pragma once

#include <optional>

#include "core/Point.h"
#include "engine/scene/Ref.h"
#include "tutorial/TutorialControl.h"
#include "tutorial/TutorialTrigger.h"

class Component;
class Connection;
class DriverSeat;
class GameObject;
class MultiBlock;
class Root;
struct RaycastHit;
struct TutorialLists;

// What the player's view ray or look rests on, as the build controller reports it.
namespace TutorialAim {
// The item of the hit collider, or none.
MultiBlock* ItemOf(const RaycastHit& hit);
// The hit item belongs to `root` and its first block is at `cell`.
bool OnCell(const RaycastHit& hit, const Root& root, const Point& cell);
}  // namespace TutorialAim

// Base of the triggers about one cell of one Root (resolved on Enter; none: the step waits).
class TutorialAimTrigger : public TutorialTrigger {
public:
    TutorialAimTrigger(TutorialMachine* machine, const TutorialLists& lists, int root, Point cell = {})
        : TutorialTrigger(machine), lists_(lists), rootIndex_(root), cell_(cell) {}
    void Enter() override;
    int rootIndex() const { return rootIndex_; }
    const Point& cell() const { return cell_; }

protected:
    virtual void Subscribe() = 0;
    const TutorialLists& lists_;
    int rootIndex_;
    Point cell_;
    Ref<::Root> root_;
};

// On once the view rests on the item at the cell.
class TutorialHitTargetStep final : public TutorialAimTrigger {
public:
    TutorialHitTargetStep(TutorialMachine* machine, const TutorialLists& lists, int root, Point cell)
        : TutorialAimTrigger(machine, lists, root, cell) {}

private:
    void Subscribe() override;
};

// A tap on the overlay taps the touch button once, then on; the view leaving the item goes back one.
class TutorialTapBlockTask final : public TutorialAimTrigger {
public:
    TutorialTapBlockTask(TutorialMachine* machine, TutorialControl button, const TutorialLists& lists, int root,
                         Point cell)
        : TutorialAimTrigger(machine, lists, root, cell), button_(std::move(button)) {}

private:
    void Subscribe() override;
    TutorialControl button_;
};

// On once the view rests on any item of the Root.
class TutorialRaycastRootStep final : public TutorialAimTrigger {
public:
    TutorialRaycastRootStep(TutorialMachine* machine, const TutorialLists& lists, int root)
        : TutorialAimTrigger(machine, lists, root) {}

private:
    void Subscribe() override;
};

// The view leaving the Root's items goes back one.
class RaycastOnRootStep final : public TutorialAimTrigger {
public:
    RaycastOnRootStep(TutorialMachine* machine, const TutorialLists& lists, int root)
        : TutorialAimTrigger(machine, lists, root) {}

private:
    void Subscribe() override;
};

// Looking at a listed thing, as the view's event about it says: on (`stepBack` false) or, looking
// elsewhere, back one (true). The thing is looked up on Enter; one not listed leaves the step waiting.
class TutorialLookTrigger : public TutorialTrigger {
public:
    void Enter() override;
    int index() const { return index_; }

protected:
    struct Look {
        bool looking;
        const GameObject* at;
    };
    TutorialLookTrigger(TutorialMachine* machine, const TutorialLists& lists, int index, bool stepBack, const char* event)
        : TutorialTrigger(machine), lists_(lists), index_(index), stepBack_(stepBack), event_(event) {}
    virtual GameObject* Listed(const TutorialLists& lists, int index) const = 0;
    // What the event says; none when it is not of its kind.
    virtual std::optional<Look> Read(const EventArgs& e) const = 0;

private:
    const TutorialLists& lists_;
    int index_;
    bool stepBack_;
    const char* event_;
    Ref<GameObject> thing_;
};

// The listed engine.
class TutorialLookAtEngineStep : public TutorialLookTrigger {
public:
    TutorialLookAtEngineStep(TutorialMachine* machine, const TutorialLists& lists, int index, bool stepBack = false)
        : TutorialLookTrigger(machine, lists, index, stepBack, "LookingAtEngine") {}

private:
    GameObject* Listed(const TutorialLists& lists, int index) const override;
    std::optional<Look> Read(const EventArgs& e) const override;
};

class TutorialLookAtEngineTask final : public TutorialLookAtEngineStep {
public:
    TutorialLookAtEngineTask(TutorialMachine* machine, const TutorialLists& lists, int index)
        : TutorialLookAtEngineStep(machine, lists, index, true) {}
};

// The listed driver seat, its enter button shown.
class TutorialLookAtSeatTrigger : public TutorialLookTrigger {
public:
    TutorialLookAtSeatTrigger(TutorialMachine* machine, const TutorialLists& lists, int index, bool stepBack = false)
        : TutorialLookTrigger(machine, lists, index, stepBack, "LookingAtDriverSeat") {}

private:
    GameObject* Listed(const TutorialLists& lists, int index) const override;
    std::optional<Look> Read(const EventArgs& e) const override;
};

class LookAtDriverSeatStep final : public TutorialLookAtSeatTrigger {
public:
    LookAtDriverSeatStep(TutorialMachine* machine, const TutorialLists& lists, int index)
        : TutorialLookAtSeatTrigger(machine, lists, index, true) {}
};

// Hovering the listed connection: on, or back one when another one or none is hovered. The index
// is looked up when the event comes.
class TutorialHoverConnectionStep : public TutorialTrigger {
public:
    TutorialHoverConnectionStep(TutorialMachine* machine, const TutorialLists& lists, int index, bool stepBack = false)
        : TutorialTrigger(machine), lists_(lists), index_(index), stepBack_(stepBack) {}
    void Enter() override;
    int index() const { return index_; }

private:
    const TutorialLists& lists_;
    int index_;
    bool stepBack_;
};

class TutorialConnectionLostTrigger final : public TutorialHoverConnectionStep {
public:
    TutorialConnectionLostTrigger(TutorialMachine* machine, const TutorialLists& lists, int index)
        : TutorialHoverConnectionStep(machine, lists, index, true) {}
};
