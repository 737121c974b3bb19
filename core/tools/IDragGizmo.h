#pragma once

// The drag companion of the drag placement tool (the row gizmo of the player's hand): it listens to
// the rotate buttons while enabled and, in each physics step of a drag, spans the rectangle from the
// tool's StartMarker to the point the player looks at.
class IDragGizmo {
public:
    virtual ~IDragGizmo() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void UpdateDrag() = 0;
};
