/*
 * Converts grid cells to and from their "X~Y~Z" text and orders them by that text. Parse cuts the
 * input at the separators and hands up to three pieces to ParseInt; one bad piece fails the whole
 * parse.
 */
#include "core/Point.h"

#include <charconv>

namespace {

bool ParseInt(std::string_view piece, int32_t& out) {
    if (piece.empty()) return false;
    const char* first = piece.data();
    const char* last = piece.data() + piece.size();
    if (*first == '+') ++first;  // a leading sign is part of a decimal integer
    const auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole piece must be consumed: "12a" stops at the letter and fails, and a value outside
    // the int32 range fails through ec.
    return ec == std::errc() && ptr == last;
}

// "X~Y~Z" into buf; returns its length (at most 3 x 11 + 2 characters).
size_t WriteText(const Point& p, char (&buf)[40]) {
    char* at = buf;
    char* const end = buf + sizeof buf;
    at = std::to_chars(at, end, p.X).ptr;
    *at++ = '~';
    at = std::to_chars(at, end, p.Y).ptr;
    *at++ = '~';
    at = std::to_chars(at, end, p.Z).ptr;
    return static_cast<size_t>(at - buf);
}

}  // namespace

bool Point::TextLess(const Point& a, const Point& b) {
    char ta[40], tb[40];
    const size_t la = WriteText(a, ta), lb = WriteText(b, tb);
    // Text order is not numeric order: 10~0~0 sorts before 1~0~0, because the second characters
    // compared are '0' and '~'.
    return std::string_view(ta, la) < std::string_view(tb, lb);
}

std::optional<Point> Point::Parse(std::string_view text) {
    int32_t values[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        if (start > text.size()) return std::nullopt;
        const size_t end = text.find('~', start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!ParseInt(piece, values[i])) return std::nullopt;
        if (end == std::string_view::npos) {
            // "3~-1" runs out here at i = 1 and fails, while "3~-1~7~9" yields (3, -1, 7) without
            // reading the 9.
            if (i < 2) return std::nullopt;
            start = text.size() + 1;
        } else {
            start = end + 1;
        }
    }
    return Point(values[0], values[1], values[2]);
}

std::optional<Point> Point::FromArray(std::span<const int32_t> values) {
    if (values.size() < 3) return std::nullopt;
    return Point(values[0], values[1], values[2]);
}

std::string Point::ToString() const {
    return std::to_string(X) + "~" + std::to_string(Y) + "~" + std::to_string(Z);
}
