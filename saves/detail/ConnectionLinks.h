#pragma once

#include <string>
#include <vector>

class Connection;

namespace detail {

// What the saves read of a connection point's links, in one place.
// Number of points linked to `c`, either direction.
int LinkedCount(const Connection& c);
// GUID texts of the targets of `c`'s outgoing links, in link order.
std::vector<std::string> OutgoingTargets(const Connection& c);

}  // namespace detail
