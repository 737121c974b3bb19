/*
 * Gives NetCodec::Decode small byte strings that are broken in one way each and expects no value
 * but a reason. A nested value within the depth limit is decoded first, so the depth case cannot
 * pass merely because nesting is refused.
 */
#include <gtest/gtest.h>

#include "engine/net/NetCodec.h"

namespace {

// 0xc7 is MessagePack's ext with a one-byte length, so the payload may be at most 255 bytes.
NetBytes Ext(std::int8_t type, NetBytes payload) {
    payload.insert(payload.begin(), {0xc7, std::uint8_t(payload.size()), std::uint8_t(type)});
    return payload;
}

// Arrays of one inside each other, a null at the bottom: well formed but too deep.
NetBytes Deep(int levels) {
    // 0x91 is an array of one and 0xc0 is nil: Deep(2) is 91 91 c0.
    NetBytes out(std::size_t(levels), 0x91);
    out.push_back(0xc0);
    return out;
}

TEST(NetCodec, RefusesContentThatDoesNotHoldTogether) {
    struct Case {
        NetBytes bytes;
        const char* why;
    };
    const Case cases[] = {
        {{}, "nothing"},
        {{0x92, 0x01}, "an array shorter than it says"},
        {{0x01, 0x02}, "two values where one belongs"},
        {{0x81, 0x01, 0x02}, "a map key that is not a string"},
        {{0xce, 0xff, 0xff, 0xff, 0xff}, "an int past int32"},
        {Ext(7, NetBytes(11, 0)), "a Vector3 of 11 bytes"},
        {Ext(5, {0xff, 0xff, 0xff, 0x7f}), "int[][] claiming more arrays than bytes"},
        {Ext(6, {0x01, 0, 0, 0, 0x10, 0, 0, 0, 'a'}), "a string[] entry longer than the data"},
        {Ext(4, {1, 2, 3}), "int[] not a multiple of four bytes"},
        {Ext(99, {}), "an ext code the codec does not have"},
        {Deep(40), "deeper than the nesting limit"},
    };
    ASSERT_TRUE(NetCodec::Decode(Deep(20)).has_value()) << "nesting within the limit decodes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        EXPECT_FALSE(NetCodec::Decode(c.bytes, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
