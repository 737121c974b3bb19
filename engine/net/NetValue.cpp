/*
 * Equal only when type and contents match: byte 1 differs from int32 1.
 */
#include "engine/net/NetValue.h"

bool NetValue::operator==(const NetValue& other) const { return v == other.v; }
