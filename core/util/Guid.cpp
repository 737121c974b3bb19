/*
 * Creates, parses, prints and hashes 16-byte identifiers. Parse trims the text, picks the form by
 * its length and hands ParseDigits exactly 32 or 36 characters. ToString writes the bytes in the
 * same order, so its output parses back to an equal value. NewGuid shares one generator between
 * threads behind a mutex.
 */
#include "core/util/Guid.h"

#include <mutex>
#include <random>

namespace {

// -1 for anything that is not a hex digit.
constexpr std::array<int8_t, 256> kHex = [] {
    std::array<int8_t, 256> t{};
    // Zero is a valid digit value, so the zero-filled table must be set to -1 first.
    for (size_t i = 0; i < t.size(); ++i) t[i] = -1;
    for (int i = 0; i < 10; ++i) t[static_cast<size_t>('0' + i)] = static_cast<int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        t[static_cast<size_t>('a' + i)] = static_cast<int8_t>(10 + i);
        t[static_cast<size_t>('A' + i)] = static_cast<int8_t>(10 + i);
    }
    return t;
}();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// 32 hex digits, with hyphens at 8, 13, 18 and 23 when `hyphens` (then 36 characters).
std::optional<Guid> ParseDigits(std::string_view s, bool hyphens) {
    // The text is indexed unchecked, so the caller must have matched the length first.
    if (hyphens && (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')) return std::nullopt;
    std::array<uint8_t, 16> bytes{};
    size_t i = 0;
    int bad = 0;
    for (size_t pos = 0; pos < bytes.size(); ++pos) {
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) ++i;
        const int hi = kHex[static_cast<unsigned char>(s[i])];
        const int lo = kHex[static_cast<unsigned char>(s[i + 1])];
        // Digits are 0 to 15 while -1 has all bits set, so a single bad character makes this
        // negative for good and one test after the loop is enough.
        bad |= hi | lo;
        bytes[pos] = static_cast<uint8_t>((hi << 4) | (lo & 0x0F));
        i += 2;
    }
    if (bad < 0) return std::nullopt;
    return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seq);
    }()};
    std::array<uint8_t, 16> bytes{};
    {
        const std::lock_guard lock(mutex);
        // Each draw changes the engine's state, so both need the lock.
        const uint64_t a = engine();
        const uint64_t b = engine();
        for (int i = 0; i < 8; ++i) {
            bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
            bytes[static_cast<size_t>(i + 8)] = static_cast<uint8_t>(b >> (8 * i));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.size() == 32) return ParseDigits(text, false);
    if (text.size() == 36) return ParseDigits(text, true);
    // 38 characters can only be the hyphenated form inside a matching pair; an opening brace with
    // a closing parenthesis is refused.
    if (text.size() == 38) {
        const char open = text.front();
        const char close = text.back();
        if ((open == '{' && close == '}') || (open == '(' && close == ')'))
            return ParseDigits(text.substr(1, 36), true);
    }
    return std::nullopt;
}

std::string Guid::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, which is after 8, 12, 16 and 20 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kDigits[bytes_[i] >> 4]);
        out.push_back(kDigits[bytes_[i] & 0x0F]);
    }
    return out;
}

bool Guid::IsEmpty() const {
    for (const uint8_t b : bytes_)
        if (b != 0) return false;
    return true;
}

int32_t Guid::GetHashCode() const {
    uint32_t h = 2166136261u;
    // FNV-1a: xor the byte in, then multiply; the unsigned product wraps modulo 2^32.
    for (const uint8_t b : bytes_) h = (h ^ b) * 16777619u;
    return static_cast<int32_t>(h);
}
