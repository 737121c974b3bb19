#pragma once

// The master's groups table (code 72): hashes, members and owners.
class GroupProcessors {
public:
    static void Register();
};
