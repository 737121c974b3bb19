#pragma once

#include "core/Point.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "tutorial/TutorialStep.h"

class GameObject;
struct TutorialLists;

// Actions that put one of the two shared arrows at a place of the machine and take it back on Exit
// (hidden and detached, so the next marker step starts clean).
class TutorialMarkerStep : public TutorialStep {
public:
    TutorialMarkerStep(Ref<GameObject> marker, const TutorialLists& lists) : marker_(marker), lists_(lists) {}
    void Exit() override;

protected:
    Ref<GameObject> marker_;
    const TutorialLists& lists_;
};

// The arrow at a cell of a Root, turned by `rotation` (Euler degrees) and moved by `offset`.
class GhostBlockStep final : public TutorialMarkerStep {
public:
    GhostBlockStep(Ref<GameObject> marker, const TutorialLists& lists, int root, Point cell, Vector3 rotation,
                   Vector3 offset = {})
        : TutorialMarkerStep(marker, lists), root_(root), cell_(cell), rotation_(rotation), offset_(offset) {}
    void Enter() override;
    std::string_view Kind() const override { return "GhostBlockStep"; }

private:
    int root_;
    Point cell_;
    Vector3 rotation_, offset_;
};

// The pointer at a cell of a Root made in the tutorial.
class TutorialPlaceHintStep final : public TutorialMarkerStep {
public:
    TutorialPlaceHintStep(Ref<GameObject> pointer, const TutorialLists& lists, int root, Point cell, Vector3 rotation)
        : TutorialMarkerStep(pointer, lists), root_(root), cell_(cell), rotation_(rotation) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialPlaceHintStep"; }

private:
    int root_;
    Point cell_;
    Vector3 rotation_;
};

// The pointer at a connection point, moving with its item.
class TutorialHighlightConnectionsStep final : public TutorialMarkerStep {
public:
    TutorialHighlightConnectionsStep(Ref<GameObject> pointer, const TutorialLists& lists, int index)
        : TutorialMarkerStep(pointer, lists), index_(index) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialHighlightConnectionsStep"; }

private:
    int index_;
};

// The pointer at an engine, unturned.
class ShowObjectsStep final : public TutorialMarkerStep {
public:
    ShowObjectsStep(Ref<GameObject> pointer, const TutorialLists& lists, int index)
        : TutorialMarkerStep(pointer, lists), index_(index) {}
    void Enter() override;
    std::string_view Kind() const override { return "ShowObjectsStep"; }

private:
    int index_;
};

// The pointer at a driver seat, moving with it.
class TutorialDriverSeatStep final : public TutorialMarkerStep {
public:
    TutorialDriverSeatStep(Ref<GameObject> pointer, const TutorialLists& lists, int index)
        : TutorialMarkerStep(pointer, lists), index_(index) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialDriverSeatStep"; }

private:
    int index_;
};

// Puts the player at a position looking (yaw, pitch) degrees.
class TutorialPlacePlayerStep final : public TutorialStep {
public:
    TutorialPlacePlayerStep(Vector3 position, Vector2 look) : position_(position), look_(look) {}
    void Enter() override;
    std::string_view Kind() const override { return "TutorialPlacePlayerStep"; }

private:
    Vector3 position_;
    Vector2 look_;
};
