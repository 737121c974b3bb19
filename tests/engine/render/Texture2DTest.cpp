/*
 * Runs Texture2D, and one RenderTexture copy, through pixel access, encoding, decoding and refusal
 * of bad input. Most tests start from MakeQuadrants, a 2 x 2 picture with a different colour in
 * each corner, so a flipped row or a lost alpha shows up at once. Outside tools (pngcheck, and
 * Python with PIL) read what the engine writes and write what it reads, because a round trip
 * through the engine alone would also pass if both directions shared one mistake. The bad-input
 * tests load into a fresh MakeQuadrants and compare it with another one afterwards, so a partial
 * write is caught too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestUtil.h"
#include "engine/platform/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 128}, kWhite{255, 255, 255, 0};

// 2 x 2: bottom row red, green; top row blue, white (half or no alpha to prove alpha survives).
Texture2D MakeQuadrants() {
    Texture2D t(2, 2);
    t.SetPixel32(0, 0, kRed);
    t.SetPixel32(1, 0, kGreen);
    t.SetPixel32(0, 1, kBlue);
    t.SetPixel32(1, 1, kWhite);
    return t;
}

// Single quotes keep a path with spaces one argument of the command line; the path must not
// contain a single quote itself.
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// For tests that provoke errors on purpose. The stderr switch is static, so TearDown has to turn
// it back on, or the tests that run later would be muted as well.
class QuietErrors : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
};

}  // namespace

// Pixels lie row by row from the bottom, index = y * width + x. Blue, set at (0, 1), is therefore
// at 1 * 2 + 0 = 2.
TEST(Texture2D, RowZeroIsTheBottomRow) {
    Texture2D t = MakeQuadrants();
    const std::vector<Color32> px = t.GetPixels32();
    ASSERT_EQ(px.size(), 4u);
    EXPECT_EQ(px[0], kRed) << "index 0 is the bottom-left pixel";
    EXPECT_EQ(px[1], kGreen);
    EXPECT_EQ(px[2], kBlue) << "index width is the first pixel of the second row from the bottom";
}

TEST(Texture2D, PngRoundTripKeepsEveryChannel) {
    // 5 x 3 is not square, so swapped width and height cannot pass unnoticed.
    Texture2D t(5, 3);
    // Each channel has its own formula, so exchanged channels differ too, and every result fits a
    // byte: x = 4, y = 2 gives (200, 160, 83, 95).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            t.SetPixel32(x, y, Color32(uint8_t(x * 50), uint8_t(y * 80), uint8_t(x * y * 10 + 3), uint8_t(255 - x * 40)));
    const std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // Starts at another size, so 5 x 3 can only come from the file.
    Texture2D back(1, 1);
    std::string error;
    ASSERT_TRUE(back.LoadImage(png, &error)) << error;
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Texture2D, LoadImageResizesAndBumpsVersion) {
    Texture2D t = MakeQuadrants();
    Texture2D target(100, 100, false);
    // The version must grow on a successful load; BadBytesAreAnErrorAndLeaveTheTextureAlone checks
    // the other half, that a refused load leaves it where it was.
    const uint64_t before = target.version();
    ASSERT_TRUE(target.LoadImage(t.EncodeToPNG()));
    EXPECT_EQ(target.width(), 2);
    EXPECT_EQ(target.height(), 2);
    EXPECT_GT(target.version(), before);
}

// The file's first row is the picture's top: a real reader must see our top row (blue, white) first.
TEST(Texture2D, PngPassesPngcheckAndReadsTopRowFirstInPil) {
    RenderTempDir dir;
    const auto file = dir / "quadrants.png";
    WriteBytes(file, MakeQuadrants().EncodeToPNG());

    std::string out;
    EXPECT_EQ(RunCommand("pngcheck -q " + Quote(file), &out), 0) << out;

    const auto script = dir / "read.py";
    {
        // The inner block closes the stream, which flushes the script to disk before Python opens
        // it.
        std::ofstream s(script);
        s << "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGBA')\n"
             "print(im.size[0], im.size[1])\n"
             "for y in range(im.size[1]):\n"
             "    print(' '.join('%d,%d,%d,%d' % im.getpixel((x, y)) for x in range(im.size[0])))\n";
    }
    ASSERT_EQ(RunCommand(std::string(BRICKMOR_PYTHON) + " " + Quote(script) + " " + Quote(file), &out), 0) << out;
    // PIL counts y from the top, so after the size line come blue and white, our y = 1, then red
    // and green, our y = 0.
    EXPECT_EQ(out, "2 2\n0,0,255,255 255,255,255,0\n255,0,0,255 0,255,0,128\n");
}

// The other direction: a picture written by PIL with a known top row decodes with that row at y = height-1.
TEST(Texture2D, DecodesPilPngAndJpegWithTopRowAtTheTop) {
    RenderTempDir dir;
    const auto script = dir / "write.py";
    {
        std::ofstream s(script);
        s << "import sys\nfrom PIL import Image\n"
             "im = Image.new('RGB', (4, 3), (255, 0, 0))\n"
             "for x in range(4):\n    im.putpixel((x, 0), (0, 0, 255))\n"  // top row blue
             "im.save(sys.argv[1] + '/p.png')\n"
             "Image.new('RGB', (8, 8), (0, 200, 0)).save(sys.argv[1] + '/j.jpg', quality=95)\n"
             "Image.new('CMYK', (8, 8), (0, 255, 255, 0)).save(sys.argv[1] + '/c.jpg', quality=95)\n";
    }
    std::string out;
    // Joining with an empty name gives the directory itself; the script appends its own file names
    // to it.
    ASSERT_EQ(RunCommand(std::string(BRICKMOR_PYTHON) + " " + Quote(script) + " " + Quote(dir / ""), &out), 0) << out;

    Texture2D png(1, 1);
    ASSERT_TRUE(png.LoadImage(ReadBytes(dir / "p.png")));
    ASSERT_EQ(png.width(), 4);
    ASSERT_EQ(png.height(), 3);
    // The file's row r lands at y = height - 1 - r, so its row 0 is at 3 - 1 - 0 = 2, and y = 0
    // holds the last row, which stayed red.
    EXPECT_EQ(png.GetPixel32(0, 2), Color32(0, 0, 255, 255)) << "the file's first row is our top row";
    EXPECT_EQ(png.GetPixel32(3, 0), Color32(255, 0, 0, 255));

    Texture2D jpg(1, 1);
    std::string error;
    ASSERT_TRUE(jpg.LoadImage(ReadBytes(dir / "j.jpg"), &error)) << error;
    EXPECT_EQ(jpg.width(), 8);
    const Color32 c = jpg.GetPixel32(4, 4);
    // JPEG is lossy, so even a flat colour may come back slightly off. It stores no alpha, which
    // has to be filled in as 255, exactly.
    EXPECT_NEAR(c.g, 200, 3);
    EXPECT_LE(c.r, 3);
    EXPECT_EQ(c.a, 255);

    // With no black ink, red is 255 - cyan = 255, while green and blue are 255 - 255 = 0.
    Texture2D cmyk(1, 1);
    ASSERT_TRUE(cmyk.LoadImage(ReadBytes(dir / "c.jpg"), &error)) << error;
    const Color32 red = cmyk.GetPixel32(4, 4);
    EXPECT_GE(red.r, 250) << "a CMYK picture of full magenta and yellow is red";
    EXPECT_LE(std::max(red.g, red.b), 5);
    EXPECT_EQ(red.a, 255);
}

namespace {
// Most significant byte first, the order PNG uses: 13 becomes 0, 0, 0, 13. The shift is signed
// because the loop ends when it drops below zero.
void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}
// The CRC-32 that PNG chunks carry, computed bit by bit. 0u - (c & 1u) is all ones when the low
// bit is set and zero otherwise, so the polynomial is mixed in without a branch. The register
// starts as all ones and is inverted at the end.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// A valid signature and IHDR announcing a size, with no image data after it.
std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) {
    std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    PutU32(chunk, w);
    PutU32(chunk, h);
    // The rest of IHDR: 8 bits per channel, colour type 6 (RGBA), then the standard compression
    // and filter methods and no interlacing.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts only the data, 4 + 4 + 5 = 13 bytes, but the CRC also covers the type,
    // which is why the type sits in chunk and the length does not. The CRC has to be right, or the
    // file would be refused for its checksum and not for its size.
    PutU32(v, 13);
    v.insert(v.end(), chunk.begin(), chunk.end());
    PutU32(v, Crc32(chunk.data(), chunk.size()));
    return v;
}
}  // namespace

using Texture2DBadInput = QuietErrors;

TEST_F(Texture2DBadInput, BadBytesAreAnErrorAndLeaveTheTextureAlone) {
    const std::vector<uint8_t> good = MakeQuadrants().EncodeToPNG();
    std::vector<uint8_t> badCrc = good;
    // 8 bytes of signature, 4 of length, 4 of type and 13 of data put the first CRC byte at index
    // 29.
    badCrc[29] ^= 0xff;  // inside IHDR's CRC
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> flippedData = good;
    // Counted from the end: IEND takes 12 bytes and IDAT's own CRC 4, so size - 20 is the fourth
    // byte from the end of IDAT's data.
    flippedData[good.size() - 20] ^= 0x5a;  // inside IDAT
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // The 20000 x 20000 case is a 33-byte file announcing 400 million pixels, 1.6 GB at four bytes
    // each, so it has to fail on the header alone.
    const Case cases[] = {
        {{}, "no bytes at all"},
        {{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a picture"},
        {truncated, "PNG cut in half"},
        {badCrc, "header CRC broken"},
        {flippedData, "compressed data corrupted"},
        {PngHeaderOnly(20000, 20000), "announces more pixels than allowed: refused before decoding"},
        {PngHeaderOnly(0, 5), "zero width"},
        {{0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F'}, "JPEG header with nothing after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new texture for each case, so damage done by one cannot show up under the name of
        // another.
        Texture2D t = MakeQuadrants();
        const uint64_t version = t.version();
        std::string error;
        EXPECT_FALSE(t.LoadImage(c.bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.GetPixels32(), MakeQuadrants().GetPixels32());
        EXPECT_EQ(t.version(), version);
    }
}

TEST_F(Texture2DBadInput, WrongPixelCountsAreRefused) {
    Texture2D t = MakeQuadrants();
    // A 2 x 2 texture takes exactly 4 pixels: 3 are too few here, and 5 too many in the next call.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(3, Color::white)));
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
    // Four colours are the right count for a 2 x 2 block, so only the range check can refuse this
    // one: from (1, 1) it would reach x = 2 and y = 2.
    EXPECT_FALSE(t.SetPixels(1, 1, 2, 2, std::vector<Color>(4, Color::white))) << "block reaches outside";
    EXPECT_EQ(t.GetPixels32(), MakeQuadrants().GetPixels32());
    // A refused resize keeps the old size as well as the pixels.
    EXPECT_FALSE(t.Reinitialize(0, 4));
    EXPECT_EQ(t.width(), 2);
}

TEST(Texture2D, OutOfRangeReadsFollowTheWrapMode) {
    Texture2D t(3, 1);
    t.SetPixel32(0, 0, kRed);
    t.SetPixel32(1, 0, kGreen);
    t.SetPixel32(2, 0, kBlue);
    struct Case {
        TextureWrapMode mode;
        int x;
        Color32 want;
        const char* why;
    };
    // For width 3, Mirror repeats with period 6, as 0 1 2 2 1 0: x = 3 reads texel 2, x = 4 texel
    // 1 and x = -1 texel 0. Repeat at -1 must give texel 2, although the C++ remainder of -1 by 3
    // is -1.
    const Case cases[] = {
        {TextureWrapMode::Repeat, 3, kRed, "repeat wraps to the start"},
        {TextureWrapMode::Repeat, -1, kBlue, "repeat wraps negatives to the end"},
        {TextureWrapMode::Clamp, 7, kBlue, "clamp holds the last texel"},
        {TextureWrapMode::Clamp, -4, kRed, "clamp holds the first texel"},
        {TextureWrapMode::Mirror, 3, kBlue, "mirror repeats the edge texel once"},
        {TextureWrapMode::Mirror, 4, kGreen, "then runs back"},
        {TextureWrapMode::Mirror, -1, kRed, "mirror below zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The mode is a plain field that counts from the next read on; the pixels stay as they
        // are.
        t.wrapMode = c.mode;
        EXPECT_EQ(t.GetPixel32(c.x, 0), c.want);
    }
}

TEST(Texture2D, ColorConversionRoundsAndClamps) {
    Texture2D t(1, 1);
    // Unclamped, 1.5 and -0.2 would scale to 382.5 and -51, which no byte can hold, so they end at
    // 255 and 0. Truncating 127.5 would give 127 instead of 128.
    t.SetPixel(0, 0, Color(1.5f, -0.2f, 0.5f, 0.2f));
    // 0.5 * 255 = 127.5 rounds half to even; 0.2 * 255 = 51.
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(255, 0, 128, 51));
}

TEST(RenderTexture, ReadPixelsCopiesAClippedBlock) {
    RenderTexture rt(4, 4, 16);
    rt.colorBuffer().Fill(kBlue);
    rt.colorBuffer().SetPixel32(3, 3, kRed);
    Texture2D dst(3, 3);
    // The request spans 2 to 5 on both axes and the source ends at 3, so source (3, 3) lands at
    // (1, 1). The rest of dst keeps the zeros a new texture starts with.
    dst.ReadPixels(rt, 2, 2, 4, 4, 0, 0);  // only a 2 x 2 block exists in the source there
    EXPECT_EQ(dst.GetPixel32(0, 0), kBlue);
    EXPECT_EQ(dst.GetPixel32(1, 1), kRed);
    EXPECT_EQ(dst.GetPixel32(2, 2), Color32(0, 0, 0, 0)) << "outside the copied block stays as it was";
    EXPECT_EQ(rt.depth(), 16);
}

// The write to b would show in a if the two shared their pixels.
TEST(Texture2D, CopiesHaveTheirOwnIdentity) {
    Texture2D a = MakeQuadrants();
    Texture2D b = a;
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    b.SetPixel32(0, 0, kBlue);
    EXPECT_EQ(a.GetPixel32(0, 0), kRed);
}

namespace {
// Reads a stored sample from the source tree, so the test does not depend on the working
// directory.
std::vector<uint8_t> Hostile(const char* name) {
    return ReadBytes(std::filesystem::path(BRICKMOR_SOURCE_DIR) / "fuzz" / "regressions" / "picture" / name);
}
}  // namespace

// Pictures that once corrupted memory in the JPEG decoder, or loaded as huge empty textures from a bare
// header, are refused with the texture left as it was.
TEST_F(Texture2DBadInput, HostilePicturesAreRefused) {
    const char* files[] = {
        "jpeg-huffman-overflow.jpg",  // 16 code counts adding up to more than 256
        "jpeg-progressive-shift.jpg", // led the old decoder's bit reader into a shift by 37
        "tga-header-only-8192.tga",   // 18 bytes announcing 8192 x 8192
        "bmp-header-only-8192.bmp",   // 26 bytes announcing 8192 x 8192
        "tga-one-short-of-header-8192.tga",  // 17 bytes: once decoded in full (259 MB) before refused
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = Hostile(name);
        // LoadImage refuses an empty buffer as well, so without this check a missing sample file
        // would let the test pass without trying anything.
        ASSERT_FALSE(bytes.empty());
        Texture2D t = MakeQuadrants();
        std::string error;
        EXPECT_FALSE(t.LoadImage(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.GetPixels32(), MakeQuadrants().GetPixels32());
    }
    // A refusal before decoding and one after it both return false; only the message tells them
    // apart. The text searched for must match the loader's wording.
    std::string error;
    Texture2D t(1, 1);
    EXPECT_FALSE(t.LoadImage(Hostile("tga-one-short-of-header-8192.tga"), &error));
    EXPECT_NE(error.find("shorter than a BMP or TGA header"), std::string::npos) << "refused before decoding: " << error;
}

// BMP and TGA (plain and run-length) written by PIL load with the top row at the top; the same files cut
// short anywhere in their pixels are refused instead of padded with zeros.
TEST_F(Texture2DBadInput, BmpAndTgaLoadWholeAndAreRefusedCutShort) {
    RenderTempDir dir;
    const auto script = dir / "write.py";
    {
        std::ofstream s(script);
        s << "import sys\nfrom PIL import Image\n"
             "im = Image.new('RGBA', (5, 4), (255, 0, 0, 255))\n"
             "for x in range(5):\n    im.putpixel((x, 0), (0, 0, 255, 128))\n"
             "d = sys.argv[1]\n"
             "im.convert('RGB').save(d + '/p.bmp')\n"
             "im.save(d + '/p.tga')\n"
             "im.save(d + '/r.tga', compression='tga_rle')\n";
    }
    std::string out;
    ASSERT_EQ(RunCommand(std::string(BRICKMOR_PYTHON) + " " + Quote(script) + " " + Quote(dir / ""), &out), 0) << out;
    for (const char* name : {"p.bmp", "p.tga", "r.tga"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(dir / name);
        Texture2D t(1, 1);
        std::string error;
        ASSERT_TRUE(t.LoadImage(bytes, &error)) << error;
        ASSERT_EQ(t.width(), 5);
        ASSERT_EQ(t.height(), 4);
        // Only blue is compared here, because p.bmp was saved as RGB and has lost the alpha of 128
        // that the TGA files keep.
        EXPECT_EQ(t.GetPixel32(2, 3).b, 255) << "the file's first row is our top row";
        EXPECT_EQ(t.GetPixel32(2, 0), Color32(255, 0, 0, 255));

        // PIL's TGA ends in a footer after the pixels; cut into the pixels themselves.
        const size_t footer = std::string(name).ends_with(".tga") ? 26 : 0;
        // Three bytes are enough to reach the pixels of the BMP too: a row of 5 * 3 = 15 bytes is
        // padded to 16, so the cut takes one padding byte and two colour bytes.
        std::vector<uint8_t> cut(bytes.begin(), bytes.end() - footer - 3);
        Texture2D u = MakeQuadrants();
        EXPECT_FALSE(u.LoadImage(cut, &error)) << "cut short by 3 bytes";
        EXPECT_EQ(u.GetPixels32(), MakeQuadrants().GetPixels32());
    }
}
