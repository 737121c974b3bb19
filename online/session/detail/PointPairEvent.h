#pragma once

#include <cstdint>
#include <string>

#include "engine/net/NetValue.h"

namespace session_detail {

// Two connection points' GUIDs received (connected or parted), passed on as `event` with the
// first and second GUID; a bad event is logged and dropped.
void DispatchPointPair(uint8_t code, const NetValue& content, const std::string& event);

}  // namespace session_detail
