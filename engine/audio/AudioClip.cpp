/*
 * Builds audio clips of interleaved float samples from raw floats, silence or WAV data.
 * FromWavFile reads the bytes and calls FromWav, where ParseWav walks the chunks and DecodeSample
 * converts each sample. All routes end in Create, which enforces the channel and rate limits,
 * whole frames and finite samples. Failure gives a null clip, and the WAV routes also write a
 * reason when the caller passes an error string.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>

#include "engine/platform/Files.h"

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// Assembles little-endian bytes one by one, so neither host byte order nor alignment matters. The
// casts come before the shifts because a high byte shifted by 24 could overflow a signed int.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Raw fields of the fmt chunk; ParseWav checks them only when it reaches the data chunk.
struct WavFormat {
    int tag = 0;  // 1 PCM, 3 float
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Expects a tag and bit size that ParseWav has accepted. Integers are divided by the size of their
// most negative value, so 16-bit -32768 gives -1 and 32767 just under 1.
float DecodeSample(const std::uint8_t* p, const WavFormat& f) {
    if (f.tag == 3) {
        float v;
        std::memcpy(&v, p, 4);
        // NaN or infinity would spread through everything it is mixed with, so it becomes silence.
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
        // 8-bit WAV is unsigned with silence at 128: 0 gives -1 and 255 about 0.992.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, minus 16777216 gives -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

// Returns at the first data chunk, so anything after it is not read. A fmt chunk must come
// earlier, since it says how to decode the data; other chunks are skipped.
bool ParseWav(std::span<const std::uint8_t> bytes, WavFormat& format, std::vector<float>& samples,
              std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    std::size_t pos = 12;
    // A chunk header is 8 bytes, an id and a size. Requiring all of it also keeps `available` from
    // going below zero.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        // Held in 64 bits so that adding a size near 4 GiB to the position can't wrap.
        const std::uint64_t size = U32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        const std::size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // 16 bytes cover every field read below, the last being the bit size at offset 14.
            if (size < 16 || size > available) return Fail(error, "broken fmt chunk");
            const std::uint8_t* f = chunk + 8;
            format.tag = U16(f);
            format.channels = U16(f + 2);
            // Capped so the cast can't turn negative; such a rate still fails the kMaxFrequency
            // check.
            format.frequency = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), 0x7fffffff));
            format.blockAlign = U16(f + 12);
            format.bits = U16(f + 14);
            if (format.tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
                if (size < 40) return Fail(error, "broken extensible fmt chunk");
                format.tag = U16(f + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "data before fmt");
            if (format.tag != 1 && format.tag != 3) {
                return Fail(error, "unsupported WAV encoding " + std::to_string(format.tag) + " (PCM or float only)");
            }
            const bool bitsOk = format.tag == 3 ? format.bits == 32
                                                : (format.bits == 8 || format.bits == 16 || format.bits == 24 ||
                                                   format.bits == 32);
            if (!bitsOk) return Fail(error, "unsupported sample size " + std::to_string(format.bits));
            if (format.channels < 1 || format.channels > kMaxChannels) return Fail(error, "bad channel count");
            if (format.frequency < 1 || format.frequency > kMaxFrequency) return Fail(error, "bad sample rate");
            const int bytesPerSample = format.bits / 8;
            // With both factors at least 1, this also rules out a zero divisor below. 24-bit
            // stereo must give 6.
            if (format.blockAlign != bytesPerSample * format.channels) return Fail(error, "bad block alignment");
            // A data chunk longer than the file (a cut-off download) keeps the whole frames present.
            const std::uint64_t dataBytes = std::min<std::uint64_t>(size, available);
            // The division drops a partial frame: 10 bytes of 16-bit stereo hold 2 frames.
            const std::uint64_t frames = dataBytes / static_cast<std::uint64_t>(format.blockAlign);
            // Keeps the total sample count within an int, so the frame count Create stores fits as
            // well.
            if (frames > 0x7fffffffULL / static_cast<std::uint64_t>(format.channels)) return Fail(error, "too long");
            samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.channels));
            const std::uint8_t* p = bytes.data() + bodyStart;
            for (std::size_t i = 0; i < samples.size(); ++i, p += bytesPerSample) samples[i] = DecodeSample(p, format);
            return true;
        }
        // Chunks are padded to even length: a body at 20 with size 5 puts the next chunk at 26.
        const std::uint64_t next = static_cast<std::uint64_t>(bodyStart) + size + (size & 1);
        // A skipped chunk that claims to run past the end stops the walk, and the error below
        // follows.
        if (next > bytes.size()) break;
        pos = static_cast<std::size_t>(next);
    }
    return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
    if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    // Drops a trailing partial frame: 7 stereo samples become 6. The channel check above keeps the
    // divisor from being 0.
    interleaved.resize(interleaved.size() - interleaved.size() % static_cast<std::size_t>(channels));
    for (float& s : interleaved) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    clip->name_ = std::move(name);
    // Must come before the move on the next line, which takes the samples out of `interleaved`.
    clip->frames_ = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
    clip->data_ = std::move(interleaved);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, int frames, int channels, int frequency) {
    // Checked before allocating, because a negative count cast to size_t would ask for a huge
    // vector. The frequency is left to Create.
    if (frames < 0 || channels < 1 || channels > kMaxChannels) return nullptr;
    return Create(std::move(name), std::vector<float>(static_cast<std::size_t>(frames) * channels, 0.0f), channels,
                  frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error) {
    WavFormat format;
    std::vector<float> samples;
    if (!ParseWav(bytes, format, samples, error)) return nullptr;
    // ParseWav has applied the same channel and rate limits, so Create doesn't refuse here and a
    // null result comes with a reason.
    return Create(std::move(name), std::move(samples), format.channels, format.frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& path, std::string* error) {
    const auto bytes = Files::ReadAllBytes(path, error);
    if (!bytes) return nullptr;
    // Parse errors are collected separately so the path can be put in front; a read error goes to
    // the caller directly.
    std::string why;
    auto clip = FromWav(*bytes, path.stem().string(), &why);
    if (!clip && error != nullptr) *error = path.string() + ": " + why;
    return clip;
}
