#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

class AudioClip;

using AudioVoiceId = std::uint64_t;  // 0 = none

// What a backend needs to mix one playing clip. The engine refreshes these every frame.
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    // Everything but distance: source volume x one-shot scale x mixer group x listener volume;
    // 0 when muted. Linear.
    float gain = 1.0f;
    float pitch = 1.0f;  // playback rate; 2 = twice as fast and an octave up
    bool loop = false;
    float spatialBlend = 0.0f;  // 0 = plain stereo, 1 = placed in the world
    Vector3 position;           // world position of the source
    float minDistance = 1.0f;   // full volume inside this distance
    float maxDistance = 500.0f; // attenuation stops here
};

// Where the ears are (world space), for spatial voices.
struct AudioListenerPose {
    Vector3 position;
    Vector3 forward = Vector3::forward;
    Vector3 right = Vector3::right;
};

// Left and right gains of a voice as heard by the listener (gain, distance and pan together).
struct StereoGain {
    float left = 1.0f;
    float right = 1.0f;
};

// Inverse-distance attenuation (1 inside minDistance, minDistance/d up to maxDistance, constant
// beyond) and a balance pan by the side the source is on, blended by spatialBlend.
StereoGain SpatialGain(const AudioVoice& voice, const AudioListenerPose& listener);
