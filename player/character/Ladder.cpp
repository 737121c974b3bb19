/*
 * Gives the climbing direction from the transform and plays step clips on the source handed over
 * through SetAudioSource.
 */
#include "player/character/Ladder.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"

Vector3 Ladder::up() const { return transform()->up(); }

void Ladder::PlayFootstep() {
    ++played_;
    if (AudioSource* s = source_.get(); s && footstep) s->PlayOneShot(footstep);
}

void Ladder::SetAudioSource(AudioSource* source) { source_ = source; }
