#pragma once

#include <vector>

#include "core/templates/ItemTemplateSpec.h"

// Every item kind that has a template, one row each, in the order the build scene registers its
// tools (the two decorations included). Kinds not listed have no template.
const std::vector<ItemTemplateSpec>& ItemTemplateTable();
// The row of a kind; nullptr for a kind without a template.
const ItemTemplateSpec* FindItemTemplateSpec(ItemType type);
