#pragma once

// What an event must meet before its processor runs: the master-only requests and the master's
// answers, who may announce a character, which Roots a lifted-Root deletion may take, and root data
// that could not be applied whole.
class EventPreconditions {
public:
    static void Register();
};
