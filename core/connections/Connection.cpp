/*
 * Keeps a connection point's identity, marker size and line ends current from Awake to its
 * destruction.
 */
#include "core/connections/Connection.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/TutorialHooks.h"
#include "core/events/ConnectionHoverEventArgs.h"
#include "core/events/ConnectionIdEventArgs.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

bool Connection::Active = false;

namespace {

bool TutorialRuns() {
    return TutorialHooks::Runs();
}

}  // namespace

void Connection::Hover(bool hovered) {
    // Scales from DefaultScale and not from the current size, so repeated hovering does not add
    // up: 1 becomes 1.2, never 1.44.
    transform()->SetLocalScale(hovered ? DefaultScale * HoverScale : DefaultScale);
    if (TutorialRuns()) {
        ConnectionHoverEventArgs args;
        args.IsHovered = hovered;
        args.Connection = this;
        EventBus::DispatchEvent("ConnectionHover", args);
    }
}

bool Connection::OutgoingContains(const Connection& other) const {
    // Compares the objects themselves, not their GUIDs.
    return std::any_of(OutgoingConnections.begin(), OutgoingConnections.end(),
                       [&](const ConnectionLinerendererCombination& e) { return e.Connection.get() == &other; });
}

bool Connection::OtherContains(const Connection& other) const {
    return std::any_of(OtherConnections.begin(), OtherConnections.end(),
                       [&](const Ref<Connection>& c) { return c.get() == &other; });
}

void Connection::Awake() {
    // A GUID given by the builder is kept, so links named by it still match.
    if (GUID.IsEmpty()) GUID = Guid::NewGuid();
}

void Connection::Start() {
    transform_ = transform();
    if (TutorialRuns()) TutorialHooks::AddConnection(this);
}

void Connection::FixedUpdate() {
    const Transform* t = transform_.get();
    // Empty until Start has cached it.
    if (!t) return;
    const Vector3 here = t->position();
    // Each end writes only its own point of the shared line, so the two ends can update in either
    // order.
    for (const auto& e : OutgoingConnections)
        if (LineRenderer* line = e.LineRenderer.get()) line->SetPosition(0, here);
    for (const auto& e : IncomingConnections)
        if (LineRenderer* line = e.LineRenderer.get()) line->SetPosition(1, here);
}

void Connection::OnDestroy() {
    ConnectionIdEventArgs args;
    // Sent as text, so listeners can drop the entry without touching the dying object.
    args.ConnectionGuid = GUID.ToString();
    EventBus::DispatchEvent("UnregisterConnection", args);
}
