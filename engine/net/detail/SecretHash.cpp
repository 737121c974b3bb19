/*
 * Hashes and verifies secrets with libsodium; RunSecret picks between the two by whether the job
 * already carries a hash, and wipes the secret afterwards.
 */
#include "engine/net/detail/SecretHash.h"

#include <sodium.h>

namespace net_detail {

namespace {
bool Init() {
    // sodium_init returns 1 when already initialised, so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

std::string HashSecret(const std::string& secret, unsigned long long opsLimit, std::size_t memLimit) {
    if (!Init()) return {};
    char out[crypto_pwhash_STRBYTES];
    opsLimit = std::max<unsigned long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN);
    memLimit = std::max<std::size_t>(memLimit, crypto_pwhash_MEMLIMIT_MIN);
    // The string written also holds the salt and limits, which is why VerifySecret takes neither.
    if (crypto_pwhash_str(out, secret.data(), secret.size(), opsLimit, memLimit) != 0) return {};
    return std::string(out);
}

bool VerifySecret(const std::string& secret, const std::string& hash) {
    if (!Init() || hash.empty()) return false;
    return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

SecretResult RunSecret(SecretJob& job) {
    SecretResult r;
    if (job.hash.empty()) {
        r.hash = HashSecret(job.secret, job.opsLimit, job.memLimit);
        r.ok = !r.hash.empty();
    } else {
        r.ok = VerifySecret(job.secret, job.hash);
    }
    // Wiped before clear, which alone would leave the bytes in the buffer.
    if (!job.secret.empty()) sodium_memzero(job.secret.data(), job.secret.size());
    job.secret.clear();
    return r;
}

}  // namespace net_detail
