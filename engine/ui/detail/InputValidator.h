#pragma once
#include <vector>

#include "engine/ui/InputContentType.h"

namespace detail {

// What a field of `type` makes of `c` typed after `before` (text is always appended at the end).
// Returns 0 when the character is refused; may change it (names capitalise their words).
char32_t ValidateInputChar(InputContentType type, const std::vector<char32_t>& before, char32_t c);

}  // namespace detail
