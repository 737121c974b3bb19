/*
 * Registers four record types with the room client, wrapping each type's own Serialize and
 * Deserialize as byte converters under its kTypeCode.
 */
#include "online/session/OnlineCustomTypes.h"

#include "blocks/connections/ConnectionsData.h"
#include "core/bearings/JointData.h"
#include "core/records/MultiblockData.h"
#include "engine/net/CustomTypes.h"
#include "mods/RootSummary.h"

namespace {

template <class T> bool Register() {
    return CustomTypes::Register<T>(
        static_cast<uint8_t>(T::kTypeCode), [](const T& value) { return NetBytes(T::Serialize(value)); },
        [](const NetBytes& bytes) { return T::Deserialize(bytes); });
}

}  // namespace

bool OnlineCustomTypes::RegisterOnce() {
    // The chain stops at the first failure, leaving later types unregistered, and the static keeps
    // that result, so no later call tries again.
    static const bool registered = Register<MultiblockData>() && Register<JointData>() && Register<ConnectionsData>() &&
                                   Register<RootSummary>();
    return registered;
}
