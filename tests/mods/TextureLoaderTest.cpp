/*
 * Writes small picture files under root(), loads them back by path through
 * TextureLoader::LoadTexture, and checks sizes, single texels and log lines. Refused TGA,
 * unsupported and absent files are expected to give no texture, whereas a refused DDS must still
 * give an 8 x 8 texture plus an error line in the log. The last two tests call DxtDecoder and
 * Texture2D directly and need no files, so they do without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/DxtDecoder.h"
#include "engine/render/Texture2D.h"
#include "ModTestFiles.h"
#include "mods/TextureLoader.h"

namespace {

class TextureLoaderTest : public ModTestFolder {};

// A DDS header of 128 bytes with the given size and four-character code, then `data`.
std::vector<unsigned char> Dds(int w, int h, char fourCcLast, const std::vector<unsigned char>& data) {
    // Sized once: growing a 128-byte vector by insert trips a false -Warray-bounds in GCC 12.
    std::vector<unsigned char> b(128 + data.size(), 0);
    std::copy(data.begin(), data.end(), b.begin() + 128);
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    // The header's size field is little-endian; its upper three bytes stay 0 from the fill above.
    b[4] = 124;
    // DDS stores height before width. Only the low two bytes of each are written, so sides must
    // lie in 0 to 65535.
    b[12] = static_cast<unsigned char>(h & 255), b[13] = static_cast<unsigned char>(h >> 8);
    b[16] = static_cast<unsigned char>(w & 255), b[17] = static_cast<unsigned char>(w >> 8);
    b[84] = 'D', b[85] = 'X', b[86] = 'T', b[87] = static_cast<unsigned char>(fourCcLast);
    return b;
}

// One DXT1 block: colour0 pure red (0xF800), colour1 pure blue (0x001F), every texel index 0.
const std::vector<unsigned char> kRedBlock = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
// One DXT5 block: alpha 0x80 everywhere (index 0), then the red colour block.
const std::vector<unsigned char> kHalfAlphaRed = {0x80, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

TEST_F(TextureLoaderTest, TgaFromPilKeepsColoursAndAlpha) {
    // PIL writes bottom-up uncompressed TGA; the bottom-left pixel comes first in both.
    const std::string script = R"(
import sys
from PIL import Image
out = sys.argv[1]
im = Image.new('RGB', (3, 2), (10, 20, 30))
im.putpixel((0, 1), (200, 100, 50))   # PIL row 1 is the bottom row
im.save(out + '/rgb.tga', compression=None)
ima = Image.new('RGBA', (2, 2), (1, 2, 3, 77))
ima.save(out + '/rgba.tga', compression=None)
)";
    // Stops here if the script fails, since the loads below need its files.
    ASSERT_EQ(Python(script, root()), 0);
    const auto rgb = TextureLoader::LoadTexture((root() / "rgb.tga").string(), false);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->width(), 3);
    EXPECT_EQ(rgb->height(), 2);
    // Row 1 of 2 in PIL counts from the top, so it is row 0 here. TGA stores blue first; three
    // different channel values make a red and blue swap show.
    EXPECT_EQ(rgb->GetPixel32(0, 0), Color32(200, 100, 50, 255)) << "bottom-left, opaque";
    EXPECT_EQ(rgb->GetPixel32(2, 1), Color32(10, 20, 30, 255));
    const auto rgba = TextureLoader::LoadTexture((root() / "rgba.tga").string(), false);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->GetPixel32(1, 1), Color32(1, 2, 3, 77)) << "alpha kept";
}

TEST_F(TextureLoaderTest, BadTgaHeadersGiveNoTextureBeforeAllocating) {
    struct Case {
        const char* name;
        int w, h, bits;
        size_t pixelBytes;
    };
    // The 16-bit case has its full 2 x 2 x 2 = 8 pixel bytes, so depth alone is wrong. The last
    // case needs 64 x 64 x 4 = 16384 bytes and has 100.
    const Case cases[] = {
        {"16-bit depth", 2, 2, 16, 8},
        {"zero width", 0, 2, 24, 0},
        {"negative height", 2, -4, 24, 24},
        {"side over 8192", 9000, 1, 32, 64},
        {"pixels cut short", 64, 64, 32, 100},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> b(18, 0);
        // Image type 2 is uncompressed true colour.
        b[2] = 2;
        // Sides are split into little-endian bytes: 9000 is 0x2328, stored as 0x28, 0x23. A height
        // of -4 becomes 0xFC, 0xFF, which reads as -4 only if taken as a signed 16-bit number.
        b[12] = static_cast<unsigned char>(c.w & 255), b[13] = static_cast<unsigned char>((c.w >> 8) & 255);
        b[14] = static_cast<unsigned char>(c.h & 255), b[15] = static_cast<unsigned char>((c.h >> 8) & 255);
        b[16] = static_cast<unsigned char>(c.bits);
        b.resize(18 + c.pixelBytes, 0x7F);
        WriteBytes(root() / "bad.tga", b);
        EXPECT_FALSE(TextureLoader::LoadTexture((root() / "bad.tga").string(), false)) << c.name;
    }
    // The log is not cleared between cases, so this total also shows that the 24 and 32 bit cases
    // did not report a depth error.
    EXPECT_EQ(LogCount("TGA texture had non 32/24 bit depth."), 1);
}

TEST_F(TextureLoaderTest, ExtensionsAreComparedInLowerCase) {
    Texture2D one(2, 2);
    one.Fill(Color32(0, 255, 0, 255));
    const auto png = one.EncodeToPNG();
    WriteBytes(root() / "pic.PNG", png);
    // The content is a valid PNG, so the refusal below must come from the extension.
    WriteBytes(root() / "pic.jpeg", png);
    const auto loaded = TextureLoader::LoadTexture((root() / "pic.PNG").string(), false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPixel32(1, 1), Color32(0, 255, 0, 255));
    EXPECT_FALSE(TextureLoader::LoadTexture((root() / "pic.jpeg").string(), false));
    EXPECT_EQ(LogCount("texture not supported : "), 1);
    EXPECT_FALSE(TextureLoader::LoadTexture((root() / "absent.png").string(), false)) << "missing file";
}

TEST_F(TextureLoaderTest, DdsFormatsAndFailures) {
    WriteBytes(root() / "red1.dds", Dds(4, 4, '1', kRedBlock));
    const auto dxt1 = TextureLoader::LoadTexture((root() / "red1.dds").string(), false);
    ASSERT_TRUE(dxt1);
    EXPECT_EQ(dxt1->width(), 4);
    // Index 0 picks colour0, whose five red bits are all set and widen to 255.
    EXPECT_EQ(dxt1->GetPixel32(3, 3), Color32(255, 0, 0, 255));

    // "DXT3" is read as DXT5: the first 8 bytes are the alpha block.
    WriteBytes(root() / "three.dds", Dds(4, 4, '3', kHalfAlphaRed));
    const auto dxt3 = TextureLoader::LoadTexture((root() / "three.dds").string(), false);
    ASSERT_TRUE(dxt3);
    EXPECT_EQ(dxt3->GetPixel32(0, 0), Color32(255, 0, 0, 0x80));

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    auto wrongSize = Dds(4, 4, '1', kRedBlock);
    wrongSize[4] = 123;
    // Each entry spoils one thing. The 8 x 8 DXT5 picture needs four blocks, 64 bytes, but gets
    // one block of 16.
    const Case bad[] = {
        {"header size byte not 124", wrongSize},
        {"data shorter than the blocks", Dds(8, 8, '5', kHalfAlphaRed)},
        {"zero width", Dds(0, 4, '1', kRedBlock)},
        {"file shorter than the header", {'D', 'D', 'S', ' ', 124}},
    };
    for (const Case& c : bad) {
        // Cleared for each case, so the count of 1 below belongs to this load alone.
        log_.clear();
        WriteBytes(root() / "bad.dds", c.bytes);
        const auto t = TextureLoader::LoadTexture((root() / "bad.dds").string(), false);
        ASSERT_TRUE(t) << c.name;
        // The short-data case also asks for 8 x 8 in its header, so there the log line is what
        // shows the failure.
        EXPECT_EQ(t->width(), 8) << c.name;
        EXPECT_EQ(t->height(), 8) << c.name;
        EXPECT_EQ(LogCount("Error: Could not load DDS"), 1) << c.name;
    }
}

TEST(DxtDecoderTest, RequiredBytesRoundUpToBlocks) {
    // Width 5 rounds up to 2 blocks and height 3 to 1, at 8 bytes per DXT1 block; DXT5 takes 16
    // per block.
    EXPECT_EQ(DxtDecoder::RequiredBytes(DxtDecoder::Format::DXT1, 5, 3), 2u * 1u * 8u);
    EXPECT_EQ(DxtDecoder::RequiredBytes(DxtDecoder::Format::DXT5, 8, 8), 4u * 16u);
    // A 5 x 3 picture decodes from partial blocks without reading past them.
    const std::vector<unsigned char> two = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0, 0, 0, 0};
    const auto px = DxtDecoder::Decode(DxtDecoder::Format::DXT1, 5, 3, two);
    ASSERT_TRUE(px);
    // The result is cropped to 5 x 3 = 15 texels, not the 8 x 4 = 32 the blocks cover.
    ASSERT_EQ(px->size(), 15u);
    EXPECT_EQ((*px)[4], Color32(0, 0, 255, 255)) << "x 4 is in the second block, colour0 blue";
    // Height 5 needs a second row of blocks, 32 bytes in all, and `two` holds 16.
    EXPECT_FALSE(DxtDecoder::Decode(DxtDecoder::Format::DXT1, 5, 5, two)) << "second block row missing";
    // DXT1 with colour0 <= colour1 has a transparent index 3.
    const std::vector<unsigned char> punch = {0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    // Here colour0 is 0x001F and colour1 0xF800, and the 0xFF bytes set every two-bit index to 3.
    const auto p = DxtDecoder::Decode(DxtDecoder::Format::DXT1, 4, 4, punch);
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)[0].a, 0);
}

TEST(Texture2DBilinearTest, SamplesBetweenTexelCentres) {
    Texture2D t(2, 1);
    t.wrapMode = TextureWrapMode::Clamp;
    t.SetPixel32(0, 0, Color32(0, 0, 0, 255));
    t.SetPixel32(1, 0, Color32(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f) << "centre of texel 0";
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f) << "half way";
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f) << "clamped edge";
    // 1e30 does not fit an int, and converting such a float is undefined in C++, so the coordinate
    // has to be limited before it becomes a texel index.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(1e30f, 0.5f).r, 1.0f) << "far off, clamped";
}

}  // namespace
