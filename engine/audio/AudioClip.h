#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

// PCM sound as 32-bit floats in [-1, 1], interleaved by channel. Immutable once made, so one clip
// is shared (shared_ptr<const AudioClip>) by every source and voice that plays it.
class AudioClip {
public:
    // `interleaved` holds frames x channels samples (a trailing partial frame is dropped).
    // nullptr when channels is not 1..8 or frequency not 1..384000.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency);
    // Silence of the given length.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, int frames, int channels, int frequency);
    // RIFF/WAVE: PCM 8 (unsigned), 16, 24 or 32 bits, or 32-bit float (also as WAVE_FORMAT_EXTENSIBLE).
    // nullptr and a reason in `error` for anything else, or for a broken file.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    static std::shared_ptr<AudioClip> FromWavFile(const std::filesystem::path& path, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in frames (samples per channel).
    int samples() const { return frames_; }
    // Length in seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
};
