/*
 * Checks which request bodies SaveEndpoint::CheckGzip accepts under a 10000-byte cap on the
 * inflated size, where an empty result string means accepted.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/net/server/SaveEndpoint.h"
#include "tests/engine/net/GzipText.h"

namespace {

const auto Gzip = GzipText;

TEST(SaveEndpointGzip, KeepsOnlyOneWholeGzipMemberWithinTheCap) {
    const std::string save = Gzip(std::string(5000, 'x'));
    struct Case {
        std::string body;
        bool accepted;
        const char* why;
    };
    // Cutting 8 bytes removes just the gzip trailer (checksum and length), so the compressed data
    // itself is still complete.
    const Case cases[] = {
        {save, true, "a whole member"},
        {"PK\x03\x04 a zip file, not gzip", false, "wrong magic"},
        {save.substr(0, save.size() - 8), false, "cut short"},
        {save + "trailing", false, "bytes after the member"},
        {Gzip(std::string(20000, 'x')), false, "inflates past the cap"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SaveEndpoint::CheckGzip(c.body, 10000).empty(), c.accepted);
    }
}

}  // namespace
