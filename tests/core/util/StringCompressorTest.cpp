/*
 * Checks gzip compression of text in memory and in files, with Python's gzip module as an
 * independent reader and writer. Compress returns a gzip member padded with zeros, CompressMember
 * returns the member alone, and the decompressing calls accept either form. Failures come back in
 * a result with an ok flag and an error text, so the tests look at those and expect no exceptions.
 * The last test covers the limit on the size of the decompressed text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/util/StringCompressor.h"

namespace {

// Gives each test its own temporary directory and removes it with all its contents afterwards.
class StringCompressorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number separates runs and the test name separates tests, so processes running
        // at the same time do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("brickmor-compress-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps line ends and zero bytes as they are, which the byte comparisons rely on.
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(StringCompressorTest, RoundTripsTexts) {
    struct Case {
        std::string text;
        const char* why;
    };
    std::string big;
    // The loop yields 88890 bytes: 14 fixed characters in each of the 5000 entries, plus 18890
    // digits.
    for (int i = 0; i < 5000; ++i) big += "{\"GUID\": \"" + std::to_string(i) + "\"},\n";
    const Case cases[] = {
        {"", "empty text"},
        {"{\"Version\": 5}", "short JSON"},
        {"Привет, мир — ünïcödé ✓ 🙂", "characters outside ASCII"},
        {big, "larger than the first buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<uint8_t> bytes = StringCompressor::Compress(c.text);
        // The padding applies to the empty text too, so 256 bytes is the least a caller receives.
        ASSERT_GE(bytes.size(), 256u);
        const auto back = StringCompressor::Decompress(bytes);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text, c.text);
    }
}

TEST_F(StringCompressorTest, MemberHasTheFixedHeaderAndTrailer) {
    const std::string text = "héllo";  // 6 UTF-8 bytes
    const std::vector<uint8_t> member = StringCompressor::CompressMember(text);
    // The time stamp field is zero, so the header does not depend on when the text was compressed.
    const uint8_t header[10] = {0x1F, 0x8B, 0x08, 0x00, 0, 0, 0, 0, 0x04, 0x00};
    // A gzip header takes 10 bytes and the trailer 8, so anything above 18 means there is
    // compressed data between them.
    ASSERT_GT(member.size(), 18u);
    EXPECT_TRUE(std::equal(header, header + 10, member.begin()));
    const size_t n = member.size();
    // The size is stored low byte first. The top byte is cast to unsigned before the shift, since
    // shifting it as an int could reach the sign bit.
    const uint32_t isize = member[n - 4] | (member[n - 3] << 8) | (member[n - 2] << 16) |
                           (static_cast<uint32_t>(member[n - 1]) << 24);
    EXPECT_EQ(isize, 6u) << "the size field counts UTF-8 bytes";

    // The padded buffer is the member followed by zeros.
    const std::vector<uint8_t> padded = StringCompressor::Compress(text);
    EXPECT_EQ(padded.size(), 256u);
    EXPECT_TRUE(std::equal(member.begin(), member.end(), padded.begin()));
    for (size_t i = n; i < padded.size(); ++i) ASSERT_EQ(padded[i], 0) << i;
}

TEST_F(StringCompressorTest, PythonGzipReadsOurFiles) {
    const std::string text = "{\"Name\": \"Ма шина\", \"Version\": 5}";
    const std::string path = Path("level_bms.txt");
    ASSERT_TRUE(StringCompressor::CompressToFile(text, path).ok);
    const std::string out = Path("out.txt");
    // The script stands in double quotes and the paths in single quotes, so the shell passes each
    // path as one argument, read by Python through sys.argv.
    const std::string cmd = std::string(BRICKMOR_PYTHON) + " -c \"import gzip,sys; open(sys.argv[2],'wb').write(gzip.open(sys.argv[1]).read())\" '" +
                            path + "' '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ReadAll(out), text);

    // And the other way: Python's member (with a file name in its header) reads back here.
    const std::string py = Path("py.gz");
    // A file name in the header makes it longer than the fixed 10 bytes, so reading this file
    // shows that optional header fields are skipped.
    const std::string cmd2 = std::string(BRICKMOR_PYTHON) +
                             " -c \"import gzip,sys; f=gzip.open(sys.argv[1],'wb'); f.write('ünï'.encode()); f.close()\" '" + py + "'";
    ASSERT_EQ(std::system(cmd2.c_str()), 0);
    const auto back = StringCompressor::DecompressFile(py);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.text, "ünï");
}

TEST_F(StringCompressorTest, FileEdgeCases) {
    const std::string missing = Path("missing_bms.txt");
    // A missing file is told apart from other failures by notFound, and it still carries an error
    // text.
    const auto none = StringCompressor::DecompressFile(missing);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.notFound);
    EXPECT_FALSE(none.error.empty());
    EXPECT_FALSE(std::filesystem::exists(missing)) << "reading creates nothing";

    const std::string empty = Path("empty_bms.txt");
    // A file of zero bytes holds no gzip member, yet it reads as an empty text and not as an
    // error.
    std::ofstream(empty).close();
    const auto blank = StringCompressor::DecompressFile(empty);
    EXPECT_TRUE(blank.ok);
    EXPECT_FALSE(blank.notFound);
    EXPECT_EQ(blank.text, "");

    const std::string existing = Path("old_bms.txt");
    ASSERT_TRUE(StringCompressor::CompressToFile(std::string(5000, 'x'), existing).ok);
    ASSERT_TRUE(StringCompressor::CompressToFile("short", existing).ok);
    const auto back = StringCompressor::DecompressFile(existing);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, "short") << "an existing file is truncated";
}

TEST_F(StringCompressorTest, RejectsDataThatIsNoGzipMember) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<uint8_t> member = StringCompressor::CompressMember("some text to damage");
    std::vector<uint8_t> truncated(member.begin(), member.begin() + static_cast<long>(member.size() / 2));
    std::vector<uint8_t> badCrc = member;
    // The trailer is 4 bytes of CRC followed by 4 of size, so the sixth byte from the end lies in
    // the CRC. Flipping all its bits guarantees a mismatch while the compressed data stays intact.
    badCrc[badCrc.size() - 6] ^= 0xFF;
    const Case cases[] = {
        {{'{', '"', 'a', '"', '}'}, "plain JSON, no gzip header"},
        {truncated, "member cut in the middle"},
        {badCrc, "trailer CRC does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = StringCompressor::Decompress(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(StringCompressorTest, CapsTheTextAndIgnoresBytesAfterTheMember) {
    // 4 MiB of zeros compress to a few KiB: a small bomb. Python's own member (time stamp, flags 0),
    // then junk after its trailer.
    const std::string path = Path("bomb.gz");
    const std::string cmd = std::string(BRICKMOR_PYTHON) +
                            " -c \"import gzip,sys; open(sys.argv[1],'wb').write(gzip.compress(bytes(4<<20)) + b'junk')\" '" +
                            path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string bytes = ReadAll(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());

    // The cap of 1 MiB is below the 4 MiB of content. The refusal must hand back no partial text,
    // and its message says the text is larger than allowed.
    const auto capped = StringCompressor::DecompressBytes(data, bytes.size(), 1u << 20);
    EXPECT_FALSE(capped.ok);
    EXPECT_TRUE(capped.text.empty());
    EXPECT_NE(capped.error.find("larger"), std::string::npos) << capped.error;
    EXPECT_FALSE(StringCompressor::DecompressFile(path, 1u << 20).ok) << "files take the same cap";

    // Without an explicit cap the same bytes decompress in full, so the default admits at least 4
    // MiB, and the junk after the trailer does no harm.
    const auto full = StringCompressor::DecompressBytes(data, bytes.size());
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.text, std::string(4u << 20, '\0'));

    // The cap is exact: a text of just the cap's length passes, one byte more does not, whether the trailer's
    // length is read or (bytes after the member) is not.
    const std::string text(200000, 'a');
    std::vector<uint8_t> member = StringCompressor::CompressMember(text);
    std::vector<uint8_t> followed = member;
    // The last four bytes are now 1, 2, 3, 4, which read as a size would give 67305985 in place of
    // 200000. The member must therefore be judged by its real content and not by the end of the
    // buffer.
    followed.insert(followed.end(), {1, 2, 3, 4});
    for (const auto* m : {&member, &followed}) {
        EXPECT_TRUE(StringCompressor::DecompressBytes(m->data(), m->size(), text.size()).ok);
        EXPECT_EQ(StringCompressor::DecompressBytes(m->data(), m->size(), text.size()).text, text);
        // With the cap at 199999 the 200000-byte text is one byte too long and must fail in both
        // forms.
        EXPECT_FALSE(StringCompressor::DecompressBytes(m->data(), m->size(), text.size() - 1).ok);
    }
}
