#include "core/util/Guid.h"

#include <mutex>
#include <random>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<Guid> ParseDigits(std::string_view s, bool hyphens) {
    std::array<uint8_t, 16> bytes{};
    size_t pos = 0;
    int nibbles = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (c != '-') return std::nullopt;
            continue;
        }
        const int v = HexValue(c);
        if (v < 0) return std::nullopt;
        if (nibbles % 2 == 0) {
            bytes[pos] = static_cast<uint8_t>(v << 4);
        } else {
            bytes[pos] = static_cast<uint8_t>(bytes[pos] | v);
            ++pos;
        }
        ++nibbles;
    }
    if (nibbles != 32) return std::nullopt;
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
    for (const uint8_t b : bytes_) h = (h ^ b) * 16777619u;
    return static_cast<int32_t>(h);
}
