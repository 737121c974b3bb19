/*
 * Turns a received pair of GUIDs into a local bus event.
 */
#include "online/session/detail/PointPairEvent.h"

#include "core/EventBus.h"
#include "core/events/TwoStringEventArgs.h"
#include "online/session/detail/Content.h"

namespace session_detail {

void DispatchPointPair(uint8_t code, const NetValue& content, const std::string& event) {
    Content c(code, content);
    const auto first = c.Guid(0);
    const auto second = c.Guid(1);
    // Must precede the dereferences below: once Ok returns true, both optionals hold a value.
    if (!c.Ok(2)) return;
    TwoStringEventArgs a;
    a.First = *first;
    a.Second = *second;
    EventBus::DispatchEvent(event, a);
}

}  // namespace session_detail
