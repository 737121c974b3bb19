/*
 * Checks how AudioClip turns WAV bytes or raw floats into interleaved float samples, and how it
 * refuses bad input. Most tests build a file in memory with Wav(), bend one field, and pass the
 * bytes to AudioClip::FromWav; one test instead has Python write a real file, so the reader is
 * also checked against an independent writer. Refused input gives a null clip, and the WAV loaders
 * also fill in an error text.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

// Builds a WAV file: "fmt " with the given fields, then "data" with `data`.
std::vector<std::uint8_t> Wav(int tag, int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                              int blockAlign = -1, std::uint32_t dataSizeField = 0xFFFFFFFFu) {
    // The lambdas append to this buffer byte by byte, low byte first, so the header is
    // little-endian on any host.
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tagText = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // A negative blockAlign means "derive it": stereo 16-bit gives 2 * 16 / 8 = 4. Passing a value
    // lets a test write a header that contradicts itself.
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    tagText("RIFF");
    u32(static_cast<std::uint32_t>(36 + data.size()));
    tagText("WAVE");
    tagText("LIST");  // an extra chunk readers must skip (odd size, padded)
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    tagText("fmt ");
    u32(16);
    u16(static_cast<std::uint16_t>(tag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * blockAlign));
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    tagText("data");
    // 0xFFFFFFFF is the marker for "use the real size", so that value cannot itself be written as
    // a false size.
    u32(dataSizeField == 0xFFFFFFFFu ? static_cast<std::uint32_t>(data.size()) : dataSizeField);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Copies the raw bytes of each float in host order, which matches the WAV layout on a
// little-endian machine.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out(values.size() * 4);
    std::size_t i = 0;
    for (float v : values) std::memcpy(out.data() + 4 * i++, &v, 4);
    return out;
}

}  // namespace

TEST(AudioClipWav, ReadsAFileWrittenByPythonsWaveModule) {
    // The process id keeps test processes running at the same time from sharing files.
    const std::string path = "/tmp/brickmor-audio-" + std::to_string(::getpid()) + ".wav";
    const std::string script =
        "import wave,struct,sys\n"
        "w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); w.setsampwidth(2); w.setframerate(22050)\n"
        "w.writeframes(struct.pack('<6h', 0, 16384, -32768, 32767, 100, -100)); w.close()\n";
    const std::string scriptPath = path + ".py";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python reads it.
    std::ofstream(scriptPath) << script;
    ASSERT_EQ(std::system((std::string(BRICKMOR_PYTHON) + " " + scriptPath + " " + path).c_str()), 0);

    std::string error;
    const auto clip = AudioClip::FromWavFile(path, &error);
    // Both files are removed before the clip is checked, so a failed parse leaves nothing behind.
    std::remove(path.c_str());
    std::remove(scriptPath.c_str());
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // Samples are counted per channel: six values over two channels make three.
    EXPECT_EQ(clip->samples(), 3);
    // 16-bit values are divided by 32768, so -32768 maps to exactly -1 while 32767 stays just
    // below 1.
    const std::vector<float> want{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f, 100.0f / 32768.0f, -100.0f / 32768.0f};
    ASSERT_EQ(clip->data().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(clip->data()[i], want[i]) << i;
    EXPECT_NEAR(clip->length(), 3.0f / 22050.0f, 1e-9f);
}

TEST(AudioClipWav, EightBitAndFloatSamples) {
    // The mapping is (byte - 128) / 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
    const auto u8 = AudioClip::FromWav(Wav(1, 1, 8000, 8, {0, 128, 255}), "u8");
    ASSERT_TRUE(u8);
    EXPECT_FLOAT_EQ(u8->data()[0], -1.0f);
    EXPECT_FLOAT_EQ(u8->data()[1], 0.0f) << "8-bit PCM is unsigned around 128";
    EXPECT_FLOAT_EQ(u8->data()[2], 127.0f / 128.0f);

    const auto f32 = AudioClip::FromWav(Wav(3, 1, 48000, 32, Floats({0.25f, -0.5f, NAN})), "f32");
    ASSERT_TRUE(f32);
    EXPECT_EQ(f32->samples(), 3);
    EXPECT_FLOAT_EQ(f32->data()[0], 0.25f);
    EXPECT_FLOAT_EQ(f32->data()[1], -0.5f);
    EXPECT_EQ(f32->data()[2], 0.0f) << "a NaN sample must not reach the mixer";
}

TEST(AudioClipWav, BrokenFilesAreErrorsNotCrashes) {
    const std::vector<std::uint8_t> pcm{1, 2, 3, 4};
    std::vector<std::uint8_t> dataFirst = Wav(1, 1, 8000, 16, pcm);
    // Offset 24 is the "fmt " tag: 12 bytes of RIFF header, then 12 of LIST chunk. Changing the
    // layout in Wav() moves it.
    std::memcpy(dataFirst.data() + 24, "junk", 4);  // the fmt chunk is no longer recognised
    std::vector<std::uint8_t> cut = Wav(1, 1, 8000, 16, pcm);
    // 30 bytes end halfway through the size field that follows the "fmt " tag.
    cut.resize(30);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    // Each Wav() row spoils one header field and leaves the rest consistent; the stereo 16-bit
    // row, for instance, states a block alignment of 3 where 4 is right.
    const Case cases[] = {
        {{}, "empty"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "another RIFF type"},
        {Wav(2, 1, 8000, 4, pcm), "compressed encoding"},
        {Wav(1, 0, 8000, 16, pcm), "no channels"},
        {Wav(1, 1, 0, 16, pcm), "no sample rate"},
        {Wav(1, 1, 8000, 12, pcm), "odd sample size"},
        {Wav(1, 2, 8000, 16, pcm, 3), "block alignment does not match"},
        {Wav(3, 1, 8000, 16, pcm), "float must be 32-bit"},
        {dataFirst, "no fmt chunk"},
        {cut, "cut inside the fmt chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "bad", &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_EQ(AudioClip::FromWavFile("/nonexistent/x.wav", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipWav, DataChunkLongerThanTheFileKeepsWholeFrames) {
    // Claims 1000 bytes, holds 5: two whole 16-bit frames survive, the odd byte is dropped.
    const auto clip = AudioClip::FromWav(Wav(1, 1, 8000, 16, {0, 0x40, 0, 0xC0, 7}, -1, 1000), "cut");
    ASSERT_TRUE(clip);
    // The little-endian pairs are 0x4000 = 16384, or 0.5, and 0xC000 = -16384, or -0.5.
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[1], -0.5f);
}

TEST(AudioClipCreate, GeneratedClipsAreCheckedAndTrimmed) {
    // Five values over two channels make two whole frames, and 0.5f is left over.
    const auto clip = AudioClip::Create("tone", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 2, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2) << "a trailing half frame is dropped";
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {0.0f}, 1, 0), nullptr);
    EXPECT_EQ(AudioClip::CreateSilent("x", -1, 1, 44100), nullptr);
}
