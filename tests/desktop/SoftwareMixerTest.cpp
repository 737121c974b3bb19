/*
 * Plays clips of constant level through the mixer, so an expected sample is simply level times
 * gain, wherever in the clip it is taken. Each test starts voices under ids of its own choosing,
 * pulls interleaved stereo frames with Mix, which also moves the voices on, and then asks for
 * their state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/audio/SoftwareMixer.h"
#include "engine/audio/AudioClip.h"

namespace {

// Channel 0 holds 0.5 in every frame and any other channel -0.25, so blending neighbouring frames
// cannot change the level.
std::shared_ptr<const AudioClip> Ramp(int frames, int channels, int frequency) {
    std::vector<float> data(size_t(frames) * size_t(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) data[size_t(f * channels + c)] = (c == 0 ? 0.5f : -0.25f);
    return AudioClip::Create("ramp", std::move(data), channels, frequency);
}

TEST(SoftwareMixer, ResamplesByRateAndPitchAndEndsVoices) {
    struct Case {
        int clipRate;
        float pitch;
        int clipFrames;
        int outputFramesUntilEnd;
        const char* why;
    };
    // A voice moves on by clipRate / 48000 * pitch clip frames per output frame: at 24000 Hz that
    // is 0.5, so 240 clip frames last 480.
    const Case cases[] = {
        {48000, 1.0f, 480, 480, "same rate: one output frame per clip frame"},
        {24000, 1.0f, 240, 480, "half rate: each clip frame lasts two"},
        {48000, 2.0f, 480, 240, "double pitch: twice as fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SoftwareMixer mixer(48000);
        mixer.Play(1, Ramp(c.clipFrames, 1, c.clipRate), StereoGain{1, 1}, c.pitch, false, 0.0);
        std::vector<float> out(size_t(c.outputFramesUntilEnd - 1) * 2);
        mixer.Mix(out.data(), c.outputFramesUntilEnd - 1);
        EXPECT_TRUE(mixer.Exists(1)) << "one frame short of the end";
        EXPECT_FLOAT_EQ(out[0], 0.5f);
        // Four frames across the end: tail[0] is the left sample of the clip's last frame, tail[2]
        // that of the first frame after it.
        std::vector<float> tail(4 * 2);
        mixer.Mix(tail.data(), 4);
        EXPECT_FALSE(mixer.Exists(1)) << "dropped at its end";
        EXPECT_FLOAT_EQ(tail[0], 0.5f) << "the last frame still sounds";
        EXPECT_FLOAT_EQ(tail[2], 0.0f) << "then silence";
    }
}

TEST(SoftwareMixer, AppliesGainsSumsAndClips) {
    SoftwareMixer mixer(48000);
    mixer.Play(1, Ramp(100, 2, 48000), StereoGain{1.0f, 0.5f}, 1.0f, true, 0.0);
    // The mono clip feeds both sides by its gains: 0.5 * 2 on the left, nothing on the right.
    mixer.Play(2, Ramp(100, 1, 48000), StereoGain{2.0f, 0.0f}, 1.0f, true, 0.0);
    std::vector<float> out(2 * 10);
    mixer.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.5 + 1.0 clipped to 1";
    EXPECT_FLOAT_EQ(out[1], -0.125f) << "right channel of the stereo clip at half gain";

    mixer.SetPaused(1, true);
    mixer.Stop(2);
    // The buffer still holds the last mix, so a zero also shows that Mix overwrites it instead of
    // adding to it.
    mixer.Mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_TRUE(mixer.Exists(1)) << "a paused voice stays";
    EXPECT_TRUE(mixer.IsPaused(1));
    const double held = mixer.Position(1);
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(mixer.Position(1), held) << "and does not move";
}

TEST(SoftwareMixer, LoopingVoiceWrapsAround) {
    SoftwareMixer mixer(48000);
    // Starts at clip frame 40 of 50, so the 30 frames mixed below cross the end once.
    mixer.Play(7, Ramp(50, 1, 48000), StereoGain{1, 1}, 1.0f, true, 40.0);
    std::vector<float> out(2 * 30);
    mixer.Mix(out.data(), 30);
    EXPECT_TRUE(mixer.Exists(7));
    EXPECT_NEAR(mixer.Position(7), 20.0, 1e-9) << "40 + 30 wraps at 50";
}

}  // namespace
