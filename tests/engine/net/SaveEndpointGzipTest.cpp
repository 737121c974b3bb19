#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/net/server/SaveEndpoint.h"

namespace {

std::string Gzip(const std::string& text) {
    std::string out(compressBound(uLong(text.size())) + 64, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

TEST(SaveEndpointGzip, KeepsOnlyOneWholeGzipMemberWithinTheCap) {
    const std::string save = Gzip(std::string(5000, 'x'));
    struct Case {
        std::string body;
        bool accepted;
        const char* why;
    };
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
