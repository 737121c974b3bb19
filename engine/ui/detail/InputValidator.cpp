/*
 * Decides character by character what a text field accepts, from the field's content type and the
 * text already in it. The answer is the character to append, possibly with its case changed, or 0
 * to refuse it.
 */
#include "engine/ui/detail/InputValidator.h"

#include <algorithm>
#include <string_view>

namespace detail {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Letters beyond ASCII: everything from Latin-1's letters up that is not punctuation we know of.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c != 0xFFFD); }
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
// Case changes cover ASCII only; other letters pass through unchanged.
char32_t ToUpper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }
char32_t ToLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }
bool Contains(const std::vector<char32_t>& s, char32_t c) { return std::find(s.begin(), s.end(), c) != s.end(); }

constexpr std::u32string_view kEmailSymbols = U"!#$%&'*+-/=?^_`{|}~";

}  // namespace

char32_t ValidateInputChar(InputContentType type, const std::vector<char32_t>& before, char32_t c) {
    if (IsControl(c)) return 0;  // fields are single-line; Enter submits instead of typing
    // 0 stands for no previous character and fails the letter test, so an apostrophe cannot come
    // first.
    const char32_t last = before.empty() ? 0 : before.back();
    switch (type) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return c;
        case InputContentType::IntegerNumber:
            if (IsDigit(c)) return c;
            return (c == U'-' && before.empty()) ? c : 0;
        case InputContentType::DecimalNumber:
            if (IsDigit(c)) return c;
            if (c == U'-' && before.empty()) return c;
            // One point is allowed in the whole text: typing 1.2.3 leaves 1.23.
            return (c == U'.' && !Contains(before, U'.')) ? c : 0;
        case InputContentType::Alphanumeric:
            return (IsDigit(c) || IsAsciiLetter(c)) ? c : 0;
        case InputContentType::Name:
            // Capitals start words and the rest is lowered: "mARY ann" becomes "Mary Ann". After
            // an apostrophe the letter is lowered too, so "o'neil" gives "O'neil".
            if (IsLetter(c)) return (before.empty() || last == U' ') ? ToUpper(c) : ToLower(c);
            if (c == U' ') return (!before.empty() && last != U' ' && last != U'\'') ? c : 0;
            if (c == U'\'') return IsLetter(last) && !Contains(before, U'\'') ? c : 0;
            return 0;
        case InputContentType::EmailAddress:
            if (IsDigit(c) || IsAsciiLetter(c)) return c;
            // One @, neither first nor right after a point; a point may not follow another point
            // or the @.
            if (c == U'@') return (!before.empty() && !Contains(before, U'@') && last != U'.') ? c : 0;
            if (c == U'.') return (!before.empty() && last != U'.' && last != U'@') ? c : 0;
            return kEmailSymbols.find(c) != std::u32string_view::npos ? c : 0;
    }
    return 0;
}

}  // namespace detail
