/*
 * Reads a Connection's links for the saves; both functions pass over empty references, so a result
 * can be smaller than its list.
 */
#include "saves/detail/ConnectionLinks.h"

#include "blocks/connections/Connection.h"

namespace detail {

int LinkedCount(const Connection& c) {
    int count = 0;
    for (const Ref<Connection>& other : c.OtherConnections)
        if (other) ++count;
    return count;
}

std::vector<std::string> OutgoingTargets(const Connection& c) {
    std::vector<std::string> out;
    // An upper bound, since links without a target add nothing.
    out.reserve(c.OutgoingConnections.size());
    for (const ConnectionLinerendererCombination& link : c.OutgoingConnections)
        if (const Connection* target = link.Connection.get()) out.push_back(target->GUID.ToString());
    return out;
}

}  // namespace detail
