/*
 * Decodes, checks, repairs and writes UTF-8. The readers walk the text with SequenceAt, moving on
 * by the length it returns; IsValid stops at a broken sequence, while the others step over one
 * byte, put U+FFFD in its place and look at the next byte afresh. Append goes the other way, from
 * code point to bytes, and Encode, and through it DropLastCodePoint, is built on it.
 */
#include "engine/platform/Utf8.h"

namespace Utf8 {

namespace {

// The length of the well-formed sequence at `i` and its code point; 0 for a broken one.
size_t SequenceAt(std::string_view text, size_t i, char32_t& cp) {
    // The top bits of the first byte tell how many bytes follow, and each of those adds six bits.
    // For E2 82 AC the lead gives 2 with two to follow, then 0x82, then 0x20AC. A continuation
    // byte in lead position matches no case and returns 0.
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    if (lead < 0x80) { cp = lead; return 1; }
    else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
    else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
    else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
    else return 0;
    if (i + static_cast<size_t>(extra) >= text.size()) return 0;  // sequence cut short by the end
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        // Following bytes must have the form 10xxxxxx; anything else, such as a plain letter,
        // breaks the sequence.
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are as bad as broken ones.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is the smallest code point that needs that many extra bytes: C0 80 decodes to 0, below
    // 0x80, and is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return static_cast<size_t>(extra) + 1;
}

}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        const size_t length = SequenceAt(text, i, cp);
        out.push_back(length ? cp : char32_t(0xFFFD));
        i += length ? length : 1;
    }
    return out;
}

bool IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = SequenceAt(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t length = SequenceAt(text, i, cp);
        if (length == 0) {
            // These three bytes are U+FFFD in UTF-8. One bad byte becomes three, so the result can
            // be longer than the input.
            out.append("\xEF\xBF\xBD");
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Adds to what out already holds, with the quotes included. Broken bytes are replaced as in
// Repaired, so the added string is valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text, bool escapeLineSeparators) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        // Most text needs no escape: copy each plain run in one append.
        size_t plain = i;
        while (plain < text.size()) {
            const auto b = static_cast<unsigned char>(text[plain]);
            // The cast to unsigned makes bytes from 0x80 up compare as large values; they end the
            // run because they need the sequence check below.
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
            ++plain;
        }
        if (plain != i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            // The run reached the end, so there is no byte left to read below.
            if (i == text.size()) break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '"': out.append("\\\""); continue;
                case '\\': out.append("\\\\"); continue;
                case '\b': out.append("\\b"); continue;
                case '\f': out.append("\\f"); continue;
                case '\n': out.append("\\n"); continue;
                case '\r': out.append("\\r"); continue;
                case '\t': out.append("\\t"); continue;
                default: break;
            }
            if (c < 0x20) {
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            } else {
                out.push_back(static_cast<char>(c));
            }
            continue;
        }
        char32_t cp = 0;
        const size_t length = SequenceAt(text, i, cp);
        if (length == 0) {
            out.append("\xEF\xBF\xBD");
            ++i;
            continue;
        }
        // JSON allows these three characters unescaped, but some readers treat them as line ends,
        // so escaping them is left to the caller. Other characters beyond ASCII are copied as they
        // are.
        if (escapeLineSeparators && (cp == 0x85 || cp == 0x2028 || cp == 0x2029)) {
            out.append(cp == 0x85 ? "\\u0085" : cp == 0x2028 ? "\\u2028" : "\\u2029");
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    out.push_back('"');
}

// Splits the code point into groups of six bits from the top, the reverse of SequenceAt: 0x20AC
// gives E2, then 82, then AC.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    // One byte per code point is the least needed; the string grows for text beyond ASCII.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

// Counts code points, not bytes or visible characters: a letter followed by a combining accent
// counts 2, and a broken byte counts 1.
size_t Length(std::string_view text) { return Decode(text).size(); }

// Goes through code points so that a sequence is never cut in half. Broken bytes in the part that
// stays come back as U+FFFD, and an empty text stays empty.
std::string DropLastCodePoint(std::string_view text) {
    auto cps = Decode(text);
    if (!cps.empty()) cps.pop_back();
    return Encode(cps);
}

}  // namespace Utf8
