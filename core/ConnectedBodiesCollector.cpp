#include "core/ConnectedBodiesCollector.h"

#include <algorithm>

#include "core/Root.h"
#include "engine/physics/Rigidbody.h"  // complete before ConfigurableJoint.h
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"

namespace {

void Visit(Rigidbody* body, ConnectedBodiesCollector::Result& out) {
    if (!body) return;
    if (std::find(out.Bodies.begin(), out.Bodies.end(), body) != out.Bodies.end()) return;
    out.Bodies.push_back(body);
    if (ConfigurableJoint* joint = body->GetComponent<ConfigurableJoint>()) {
        Rigidbody* connected = joint->connectedBody();
        if (!connected) {
            out.FixedToWorld = true;
            return;  // joined to the world: the body's own joint lists are not walked
        }
        Visit(connected, out);
    }
    Root* root = body->GetComponent<Root>();
    if (!root) return;
    root->CleanJointsLists();
    // Copies: a visit may reach this Root again and clean its lists while we walk them.
    for (const auto* list : {&root->BearingJoints, &root->SuspensionJoints}) {
        const std::vector<Ref<ConfigurableJoint>> joints = *list;
        for (const Ref<ConfigurableJoint>& ref : joints) {
            ConfigurableJoint* joint = ref.get();
            if (!joint) continue;
            Rigidbody* other = joint->GetComponent<Rigidbody>();
            if (!other) {
                out.FixedToWorld = true;
                return;
            }
            Visit(other, out);
        }
    }
}

}  // namespace

ConnectedBodiesCollector::Result ConnectedBodiesCollector::CollectConnectedBodies(Rigidbody* start) {
    Result out;
    Visit(start, out);
    return out;
}
