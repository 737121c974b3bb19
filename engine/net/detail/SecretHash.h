#pragma once
#include <cstddef>
#include <string>

#include "engine/net/IRoomHost.h"

namespace net_detail {
// libsodium crypto_pwhash_str / _verify. Hash gives an empty string on failure.
std::string HashSecret(const std::string& secret, unsigned long long opsLimit, std::size_t memLimit);
bool VerifySecret(const std::string& secret, const std::string& hash);
// Runs the job: for a hash job, result holds the hash (empty on failure); for a verify job, ok.
struct SecretResult {
    bool ok = false;
    std::string hash;
};
SecretResult RunSecret(SecretJob& job);
}  // namespace net_detail
