#pragma once

#include "engine/scene/Ref.h"

class Connection;
class LineRenderer;

// One end's entry of a link: the point at the far end and the line drawn for the link. The source's
// outgoing entry and the target's incoming entry share the same line object.
struct ConnectionLinerendererCombination {
    Ref<::Connection> Connection;
    Ref<::LineRenderer> LineRenderer;

    bool operator==(const ConnectionLinerendererCombination& o) const {
        return Connection == o.Connection && LineRenderer == o.LineRenderer;
    }
};
