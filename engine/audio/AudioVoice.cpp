/*
 * Computes how loud a voice is in each ear from its distance and side.
 */
#include "engine/audio/AudioVoice.h"

#include "engine/math/Mathf.h"

StereoGain SpatialGain(const AudioVoice& voice, const AudioListenerPose& listener) {
    const float blend = Mathf::Clamp01(voice.spatialBlend);
    StereoGain out{voice.gain, voice.gain};
    if (blend <= 0.0f) return out;

    const Vector3 toSource = voice.position - listener.position;
    const float distance = toSource.magnitude();
    // The floor keeps a minDistance of 0 from making the quotient below 0, which would silence the
    // voice at any distance.
    const float minD = Mathf::Max(voice.minDistance, 1e-3f);
    const float maxD = Mathf::Max(voice.maxDistance, minD);
    const float attenuation = distance <= minD ? 1.0f : minD / Mathf::Min(distance, maxD);
    // -1 fully left .. 1 fully right; a source on the listener is centred.
    const float pan = distance > 1e-5f ? Mathf::Clamp(Vector3::Dot(toSource / distance, listener.right), -1.0f, 1.0f)
                                       : 0.0f;
    // Pan only lowers the far ear. At distance 4 directly right with minDistance 1, left is 0 and
    // right 0.25; a blend of 0.5 makes them 0.5 and 0.625, before gain.
    const float left = attenuation * (pan > 0.0f ? 1.0f - pan : 1.0f);
    const float right = attenuation * (pan < 0.0f ? 1.0f + pan : 1.0f);
    out.left = voice.gain * Mathf::Lerp(1.0f, left, blend);
    out.right = voice.gain * Mathf::Lerp(1.0f, right, blend);
    return out;
}
