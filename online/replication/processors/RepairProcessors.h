#pragma once

#include "engine/net/NetValue.h"

class OnlinePlayRoot;

// The repair of diverged Roots by hashes: per Root (pose, owner, joint), per chunk, per item, down
// to the items' data (codes 46, 47, 48, 59, 60, 61, 62, 63, 64).
class RepairProcessors {
public:
    static constexpr size_t kMaxWrongChunks = 25;     // chunks a client asks about at once
    static constexpr size_t kMaxListedItems = 9001;   // items a master lists per request, about
    static void Register();
    // The master's root data (code 64) of an online Root, with or without its joint.
    static NetValue RootData(OnlinePlayRoot& root, bool withJoint);
};
