/*
 * Drives AudioSource through the engine and reads the result from a NullAudioBackend, which keeps
 * a table of voices but needs no sound device. The usual path is to set up a source, call Play,
 * advance with Engine::Step, then compare the source's own state with the voice the backend holds.
 * The engine, backend, main mixer, listener volume and time scale are shared by the whole process,
 * so the fixture resets them around each test. The last two tests need none of that and call the
 * gain and decibel maths directly.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before ownership moves to AudioSystem; afterwards the local
        // unique_ptr is null.
        backend_ = backend.get();
        AudioSystem::SetBackend(std::move(backend));
        // Groups and listener volume set by an earlier test would otherwise scale the gains
        // expected here.
        AudioMixer::main().Clear();
        AudioListener::SetVolume(1.0f);
        // One second at 1 kHz: easy numbers.
        clip_ = AudioClip::CreateSilent("beep", 1000, 1, 1000);
    }
    void TearDown() override {
        // Restored here, not in the test that sets it to 0, so it also happens when that test
        // fails early.
        Time::SetTimeScale(1.0f);
        Engine::Reset();
        // backend_ must not be used after this point.
        AudioSystem::SetBackend(nullptr);
    }

    AudioSource* MakeSource() {
        // The clip is assigned after the component joins an active object, and the source comes
        // back silent. The one-shot test relies on this when it expects a single voice.
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip_);
        return source;
    }
    // Call this only while a voice exists, since the size check does not stop the function. The
    // reference points into the backend's table, so read it at once and fetch it again after a
    // Step or Stop.
    const AudioVoice& OnlyVoice() const {
        EXPECT_EQ(backend_->voices().size(), 1u);
        return backend_->voices().begin()->second.voice;
    }

    NullAudioBackend* backend_ = nullptr;
    std::shared_ptr<AudioClip> clip_;
};

}  // namespace

TEST_F(AudioSourceTest, NullBackendPlaysForClipLengthOverPitch) {
    AudioSource* source = MakeSource();
    source->SetPitch(2.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "playing from the call on, before any frame";
    // Each 0.1 s step moves the clip 0.2 s at pitch 2, so four steps reach 0.8 and the fifth
    // reaches the end at 1.0.
    for (int frame = 1; frame <= 4; ++frame) {
        Engine::Step(0.1f);
        EXPECT_TRUE(source->isPlaying()) << "frame " << frame;
    }
    EXPECT_NEAR(source->time(), 0.8f, 1e-4f) << "0.4 s of frames at pitch 2";
    Engine::Step(0.1f);
    EXPECT_FALSE(source->isPlaying()) << "a 1 s clip at pitch 2 ends after 0.5 s";
    EXPECT_TRUE(backend_->voices().empty());
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhateverTheTimeScale) {
    AudioSource* source = MakeSource();
    source->Play();
    Time::SetTimeScale(0.0f);  // a paused game still plays its menu sounds
    // Nine steps make 0.9 s of the 1 s clip; the tenth ends it. If the time scale applied, the
    // clip would never advance.
    for (int i = 0; i < 9; ++i) Engine::Step(0.1f);
    EXPECT_TRUE(source->isPlaying());
    Engine::Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopWrapsAndPauseFreezes) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 13; ++i) Engine::Step(0.1f);
    EXPECT_TRUE(source->isPlaying());
    // 13 steps are 1.3 s, which wraps once to 0.3; the tolerance absorbs the rounding of repeated
    // 0.1f steps.
    EXPECT_NEAR(source->time(), 0.3f, 1e-3f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying()) << "paused is not playing";
    Engine::Step(0.5f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-3f) << "no progress while paused";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Engine::Step(0.1f);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop rewinds to the start, whereas Pause above kept the position at 0.3.
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeBeforePlayStartsThere) {
    AudioSource* source = MakeSource();
    source->SetTime(0.75f);
    source->Play();
    // 0.75 + 0.2 = 0.95 is still inside the clip; the next 0.1 s passes its end.
    Engine::Step(0.2f);
    EXPECT_TRUE(source->isPlaying());
    Engine::Step(0.1f);
    EXPECT_FALSE(source->isPlaying()) << "started at 0.75 of a 1 s clip";
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsThemToo) {
    AudioSource* source = MakeSource();
    auto shortClip = AudioClip::CreateSilent("click", 200, 1, 1000);
    source->SetVolume(0.5f);
    // Play has not been called, so the one voice found below belongs to the shot, and isPlaying
    // must count it. The gain is 0.5 * 0.5 = 0.25.
    source->PlayOneShot(shortClip, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.25f) << "volume x scale";
    Engine::Step(0.3f);
    EXPECT_FALSE(source->isPlaying()) << "the 0.2 s shot is over";

    source->Play();
    // A one-shot is added beside the main voice instead of replacing it, hence two voices.
    source->PlayOneShot(shortClip);
    EXPECT_EQ(backend_->voices().size(), 2u);
    source->Stop();
    EXPECT_TRUE(backend_->voices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroy) {
    GameObject* go = GameObject::Create("radio");
    // Being inactive gives time to assign the clip before the source goes live, so that activation
    // has something to start.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip_);
    EXPECT_FALSE(source->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts it when it becomes live";

    source->SetEnabled(false);
    EXPECT_TRUE(backend_->voices().empty()) << "disabling stops";
    // Stderr output is off only around this one call, so later messages still show.
    Debug::SetStderrEnabled(false);
    source->Play();
    Debug::SetStderrEnabled(true);
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";

    // Enabling starts playback again without a call to Play.
    source->SetEnabled(true);
    // Without a live voice here, the empty table after the destroy would prove nothing.
    ASSERT_TRUE(source->isPlaying());
    DestroyImmediate(go);
    EXPECT_TRUE(backend_->voices().empty()) << "destroying stops";
    Engine::Step(0.1f);  // and the frame update does not touch the dead source
}

TEST_F(AudioSourceTest, VoiceGainFollowsMixerMuteAndListener) {
    AudioMixer& mixer = AudioMixer::main();
    mixer.AddGroup("Master", "MasterVolume");
    // Music feeds into Master, so a voice's gain is source volume * Music level * Master level *
    // listener volume, or 0 when muted.
    mixer.AddGroup("Music", "MusicVolume", "Master");
    AudioSource* source = MakeSource();
    source->SetOutputAudioMixerGroup("Music");
    source->SetVolume(0.8f);
    source->Play();
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.8f);

    struct Case {
        float masterDb, musicDb;
        bool mute;
        float listener;
        float want;
        const char* why;
    };
    // -6.0206 dB is a factor of 0.5, so the 0.8 source gives 0.4 with one group lowered and 0.2
    // with both.
    const Case cases[] = {
        {-6.0206f, 0.0f, false, 1.0f, 0.4f, "parent group halves"},
        {-6.0206f, -6.0206f, false, 1.0f, 0.2f, "levels multiply down the chain"},
        {0.0f, -80.0f, false, 1.0f, 0.0f, "-80 dB is silence (audio switched off)"},
        {0.0f, 0.0f, true, 1.0f, 0.0f, "mute"},
        {0.0f, 0.0f, false, 0.5f, 0.4f, "listener volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All four inputs are set for each row, so nothing carries over from the row before.
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.masterDb));
        ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.musicDb));
        source->SetMute(c.mute);
        AudioListener::SetVolume(c.listener);
        // A step brings the new levels to the voice. Five steps of 0.01 s stay well inside the 1 s
        // clip, so the voice is still there to read.
        Engine::Step(0.01f);
        EXPECT_NEAR(OnlyVoice().gain, c.want, 1e-4f);
    }
    // Starts at a value other than the expected 0, so the check fails if GetFloat does not write
    // to it.
    float db = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 0.0f)) << "only exposed parameters can be set";
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", db));
}

TEST_F(AudioSourceTest, ListenerPoseAndSourcePositionReachTheBackend) {
    GameObject* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    ears->transform()->SetPosition({1, 2, 3});
    AudioSource* source = MakeSource();
    source->transform()->SetPosition({5, 0, 0});
    source->Play();
    // Poses are read from the backend after a step, and the three different listener coordinates
    // would expose swapped axes.
    Engine::Step(0.01f);
    EXPECT_EQ(backend_->listener().position, Vector3(1, 2, 3));
    EXPECT_EQ(OnlyVoice().position, Vector3(5, 0, 0));
    EXPECT_EQ(AudioListener::main(), ears->GetComponent<AudioListener>());
}

TEST(AudioSpatial, DistanceAndPan) {
    const AudioListenerPose ears;  // at the origin looking +Z, right is +X
    struct Case {
        Vector3 at;
        float blend;
        float left, right;
        const char* why;
    };
    // Full 3D gain is the minimum distance over the distance, here 1/4 = 0.25, with the distance
    // capped at 10, giving 0.1. Blend mixes that with the 2D gain of 1: at (2, 0, 0) the 3D pair
    // is 0 and 0.5, so half blend gives 0.5 and 0.75. On the listener there is no direction to pan
    // by, and both sides stay at 1.
    const Case cases[] = {
        {{50, 0, 0}, 0.0f, 1.0f, 1.0f, "2D sound ignores place"},
        {{0, 0, 1}, 1.0f, 1.0f, 1.0f, "in front at the minimum distance"},
        {{0, 0, 4}, 1.0f, 0.25f, 0.25f, "inverse distance"},
        {{2, 0, 0}, 1.0f, 0.0f, 0.5f, "fully right"},
        {{-2, 0, 0}, 1.0f, 0.5f, 0.0f, "fully left"},
        {{0, 0, 1000}, 1.0f, 0.1f, 0.1f, "beyond the maximum it stays at min/max"},
        {{2, 0, 0}, 0.5f, 0.5f, 0.75f, "half blend"},
        {{0, 0, 0}, 1.0f, 1.0f, 1.0f, "on the listener"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        AudioVoice v;
        v.position = c.at;
        v.spatialBlend = c.blend;
        // The minimum distance keeps its default, which the expected values need to be 1.
        v.maxDistance = 10.0f;
        const StereoGain g = SpatialGain(v, ears);
        EXPECT_NEAR(g.left, c.left, 1e-5f);
        EXPECT_NEAR(g.right, c.right, 1e-5f);
    }
}

TEST(AudioMixerDb, Conversions) {
    EXPECT_FLOAT_EQ(AudioMixer::DbToLinear(0.0f), 1.0f);
    EXPECT_NEAR(AudioMixer::DbToLinear(-20.0f), 0.1f, 1e-6f);
    // The formula alone would give 0.0001 at -80 dB; the floor is treated as exact silence, so the
    // comparison has no tolerance.
    EXPECT_EQ(AudioMixer::DbToLinear(-80.0f), 0.0f);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3f);
    // Zero has no finite logarithm, so it maps to the same -80 dB floor.
    EXPECT_EQ(AudioMixer::LinearToDb(0.0f), -80.0f);
}
