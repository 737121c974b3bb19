#pragma once

#include <vector>

class Rigidbody;

// Walks the joints between rigid assemblies: every body that moves with the start body, directly or
// through others, in order of first visit (the start first), and whether the group is fixed to the
// world (a joint without a connected body, or a joint object without a body).
class ConnectedBodiesCollector {
public:
    struct Result {
        std::vector<Rigidbody*> Bodies;  // valid for the calling frame only
        bool FixedToWorld = false;
    };
    static Result CollectConnectedBodies(Rigidbody* start);
};
