/*
 * Joins the names of both kinds with a colon.
 */
#include "blocks/connections/ItemTypePair.h"

std::string ItemTypePair::ToString() const {
    return std::string(ItemTypeName(First)) + ":" + std::string(ItemTypeName(Second));
}
