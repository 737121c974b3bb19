/*
 * Converts between the encodings one code point at a time, leaving UTF-8 parsing and writing to
 * Utf8 and handling surrogate pairs here.
 */
#include "core/util/Utf16.h"

#include "engine/platform/Utf8.h"

namespace Utf16 {

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t cp : Utf8::Decode(s)) {
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view u) {
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        char32_t cp = u[i];
        // A pair needs a high unit directly followed by a low one. The index then skips the second
        // unit, which would otherwise be read as unpaired.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        Utf8::Append(out, cp);
    }
    return out;
}

}  // namespace Utf16
