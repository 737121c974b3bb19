#pragma once
#include <vector>

// PCM the mixer reads: interleaved float samples in [-1, 1].
struct MixerClip {
    std::vector<float> samples;
    int channels = 1;
    int frequency = 44100;

    int frames() const { return channels > 0 ? int(samples.size() / size_t(channels)) : 0; }
};
