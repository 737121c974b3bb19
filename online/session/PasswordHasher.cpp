/*
 * Turns a room password into the hex text used as its secret. PasswordForm puts the prefix setting
 * in front, and Hash reduces the result to ASCII before digesting it, so the prefix must be set
 * before either side computes a secret.
 */
#include "online/session/PasswordHasher.h"

#include <openssl/evp.h>

#include "online/session/OnlineSettings.h"

namespace {

// One '?' per code point outside ASCII, as an ASCII encoder writes it.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        out.push_back('?');
        // The lead byte tells how many bytes to skip: "é" (C3 A9) has len 2 and leaves one '?'.
        // The loop stops early at a byte that is no continuation.
        size_t len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        ++i;
        for (size_t k = 1; k < len && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) ++i;
    }
    return out;
}

}  // namespace

std::string PasswordHasher::Hash(std::string_view text) {
    const std::string ascii = ToAscii(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(ascii.data(), ascii.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

std::string PasswordHasher::PasswordForm(std::string_view password) {
    return OnlineSettings::PasswordPrefix + std::string(password);
}
