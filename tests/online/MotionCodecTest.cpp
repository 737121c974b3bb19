#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <limits>

#include "engine/math/Half.h"
#include "online/replication/RoomSyncStateMessage.h"
#include "tests/online/PythonCheck.h"

namespace {

using Msg = RoomSyncStateMessage;
constexpr uint8_t kAllGroups = Msg::kPosition | Msg::kRotation | Msg::kScale | Msg::kVelocity | Msg::kAngularVelocity;

SyncState Moving() {
    SyncState s;
    s.ownerTime = 12.25f;
    s.position = {1.5f, -2.0f, 3.25f};
    s.rotation = Quaternion::Euler(10, 20, 30);
    s.scale = {0.5f, 0.25f, -0.125f};
    s.velocity = {4, -5, 6};
    s.angularVelocity = {30, -60, 90};
    return s;
}

NetBytes Written(uint8_t flags, const SyncState& s, const Msg::Format& f = {}, uint32_t index = 0) {
    NetBytes out;
    Msg::Write(out, flags, index, s, f);
    return out;
}

Msg::Format AllCompressed() {
    Msg::Format f;
    for (bool& c : f.Compressed) c = true;
    return f;
}

// Python's struct reads every layout we write; half precision is checked against its 'e' code,
// which rounds where we truncate.
TEST(MotionCodec, PythonStructReadsEveryLayout) {
    SyncState rest;
    rest.ownerTime = 1.5f;
    Msg::Format xz;
    xz.Axes[0] = AxisSelection::XZ;
    SyncState point7;
    point7.position = {0.7f, 0, 0};
    Msg::Format positionPacked;
    positionPacked.Compressed[0] = true;
    Msg::Format rotationPacked;
    rotationPacked.Compressed[1] = true;
    SyncState quarter;
    quarter.rotation = Quaternion::Euler(90, 0, 0);
    const NetBytes empty = Written(0, rest);
    const std::vector<NetBytes> blobs = {
        empty,
        Msg::Frame(empty),
        Written(kAllGroups, Moving(), {}, 7),
        Written(kAllGroups | Msg::kAtPositionalRest | Msg::kAtRotationalRest | 32, Moving(), AllCompressed()),
        Written(Msg::kPosition, Moving(), xz),
        Written(Msg::kPosition, point7, positionPacked),
        Written(Msg::kRotation, quarter, rotationPacked),
    };
    const std::string script = R"(import struct, sys, math
b = [open(p, 'rb').read() for p in sys.argv[1:]]
assert b[0].hex() == '00' + '00000000' + '0000c03f', b[0].hex()
assert b[1][:2] == b'\x09\x00' and b[1][2:] == b[0], b[1].hex()
assert len(b[2]) == 69, len(b[2])
v = struct.unpack('<BIf15f', b[2])
assert v[0] == 31 and v[1] == 7 and v[2] == 12.25, v[:3]
assert v[3:6] == (1.5, -2.0, 3.25), v[3:6]
assert all(abs(a - e) < 1e-3 for a, e in zip(v[6:9], (10, 20, 30))), v[6:9]
assert v[9:12] == (0.5, 0.25, -0.125) and v[12:15] == (4, -5, 6), v[9:15]
assert all(abs(a - e) < 1e-3 for a, e in zip(v[15:18], (30, -60, 90))), v[15:18]
assert len(b[3]) == 39, len(b[3])
c = struct.unpack('<BIf15e', b[3])
assert c[0] == 31 | 64 | 128, 'bit 32 never written: %d' % c[0]
assert all(abs(a - e) < 4e-3 for a, e in zip(c[3:6], (1.5, -2.0, 3.25))), c[3:6]
assert all(abs(a - math.radians(e)) < 2e-3 for a, e in zip(c[6:9], (10, 20, 30))), c[6:9]
assert all(abs(a - math.radians(e)) < 2e-3 for a, e in zip(c[15:18], (30, -60, 90))), c[15:18]
assert len(b[4]) == 17 and struct.unpack('<BIf2f', b[4])[3:] == (1.5, 3.25), b[4].hex()
assert b[5][9:11] == b'\x99\x39', b[5][9:].hex()
assert struct.pack('<e', 0.7) == b'\x9a\x39', 'struct rounds'
assert b[6][9:11] == b'\x48\x3e', b[6][9:].hex()
print('ok')
)";
    EXPECT_EQ(RunPythonOn(script, blobs), "ok\n");
}

TEST(MotionCodec, ReadsBackWhatItWrote) {
    struct Case {
        uint8_t flags;
        Msg::Format format;
        float positionTolerance, angleTolerance;
        const char* why;
    };
    const Case cases[] = {
        {kAllGroups, {}, 1e-6f, 0.01f, "full floats"},
        {kAllGroups, AllCompressed(), 4e-3f, 0.2f, "halves, angles through radians"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SyncState in = Moving();
        SyncState out;
        Msg::Header header;
        const NetBytes bytes = Written(c.flags, in, c.format, 3);
        ASSERT_TRUE(Msg::Read(bytes.data(), bytes.size(), c.format, {}, out, &header));
        EXPECT_EQ(header.SyncIndex, 3u);
        EXPECT_FLOAT_EQ(out.ownerTime, in.ownerTime);
        EXPECT_LT(Vector3::Distance(out.position, in.position), c.positionTolerance * 2);
        EXPECT_LT(Quaternion::Angle(out.rotation, in.rotation), c.angleTolerance);
        EXPECT_LT(Vector3::Distance(out.angularVelocity, in.angularVelocity), c.angleTolerance * 2);
        EXPECT_LT(Vector3::Distance(out.velocity, in.velocity), c.positionTolerance * 10);
    }
}

TEST(MotionCodec, ACompressedQuarterTurnReadsBackJustUnderNinetyDegrees) {
    SyncState in;
    in.rotation = Quaternion::Euler(90, 0, 0);
    Msg::Format f;
    f.Compressed[1] = true;
    const NetBytes bytes = Written(Msg::kRotation, in, f);
    SyncState out;
    ASSERT_TRUE(Msg::Read(bytes.data(), bytes.size(), f, {}, out));
    EXPECT_NEAR(Quaternion::Angle(out.rotation, Quaternion::identity), 89.97f, 0.01f) << "1.5703125 rad, truncated";
}

TEST(MotionCodec, WhatAMessageLeavesOutComesFromTheFallback) {
    Msg::Fallback fb;
    fb.Position = {9, 8, 7};
    fb.Rotation = Quaternion::Euler(0, 45, 0);
    fb.Scale = {1, 1, 1};
    fb.Velocity = {2, 0, 0};
    fb.AngularVelocity = {0, 3, 0};
    SyncState rest;
    rest.ownerTime = 2;
    NetBytes bytes = Written(0, rest);
    bytes[0] = 32 | Msg::kAtPositionalRest;  // 32 means nothing
    SyncState out;
    ASSERT_TRUE(Msg::Read(bytes.data(), bytes.size(), {}, fb, out));
    EXPECT_EQ(out.position, fb.Position);
    EXPECT_EQ(out.rotation, fb.Rotation);
    EXPECT_EQ(out.scale, fb.Scale);
    EXPECT_EQ(out.velocity, fb.Velocity);
    EXPECT_EQ(out.angularVelocity, fb.AngularVelocity);
    EXPECT_TRUE(out.atPositionalRest);
    EXPECT_FALSE(out.atRotationalRest);

    // XZ position: Y keeps what the snapshot had.
    Msg::Format xz;
    xz.Axes[0] = AxisSelection::XZ;
    bytes = Written(Msg::kPosition, Moving(), xz);
    SyncState partial;
    partial.position = {0, 42, 0};
    ASSERT_TRUE(Msg::Read(bytes.data(), bytes.size(), xz, fb, partial));
    EXPECT_EQ(partial.position, Vector3(1.5f, 42, 3.25f));
}

TEST(MotionCodec, ShortOrNonFiniteMessagesAreRefused) {
    const NetBytes full = Written(kAllGroups, Moving());
    SyncState out;
    for (size_t n : {size_t{0}, size_t{5}, size_t{9}, size_t{68}}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Msg::Read(full.data(), n, {}, {}, out));
    }
    SyncState bad = Moving();
    bad.velocity.y = std::numeric_limits<float>::quiet_NaN();
    const NetBytes nan = Written(kAllGroups, bad);
    EXPECT_FALSE(Msg::Read(nan.data(), nan.size(), {}, {}, out));
    // An infinity in any of the fifteen values of a full message.
    for (size_t at = 9; at + 4 <= full.size(); at += 4) {
        SCOPED_TRACE(at);
        NetBytes inf = full;
        const uint32_t infinity = 0x7f800000u;
        std::memcpy(inf.data() + at, &infinity, 4);
        EXPECT_FALSE(Msg::Read(inf.data(), inf.size(), {}, {}, out));
    }
    SyncState late = Moving();
    late.ownerTime = std::numeric_limits<float>::infinity();
    const NetBytes inf = Written(0, late);
    EXPECT_FALSE(Msg::Read(inf.data(), inf.size(), {}, {}, out));

    NetBytes framed = Msg::Frame(full);
    EXPECT_TRUE(Msg::Unframe(framed));
    framed.pop_back();
    EXPECT_FALSE(Msg::Unframe(framed)) << "the length promises one byte more";
}

TEST(MotionCodec, HalvesTruncateTheMantissa) {
    struct Case {
        float in;
        uint16_t want;
        const char* why;
    };
    const Case cases[] = {
        {0.7f, 0x3999, "struct would round to 0x399a"},
        {1.5707963f, 0x3E48, "a quarter turn in radians"},
        {-2.0f, 0xC000, "sign"},
        {70000.0f, 0x7C00, "too large: infinity"},
        {1e-6f, 0x0010, "subnormal, truncated"},
        {1e-9f, 0x0000, "below the smallest subnormal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FloatToHalf(c.in), c.want);
    }
    EXPECT_FLOAT_EQ(HalfToFloat(0x3E48), 1.5703125f);
    EXPECT_FLOAT_EQ(HalfToFloat(0x0010), 16 * std::ldexp(1.0f, -24));
}

}  // namespace
