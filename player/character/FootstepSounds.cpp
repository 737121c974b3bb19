/*
 * Turns a step, jump or landing into a one-shot clip on the object's audio source, choosing
 * footsteps by the material of the ground object and falling back to the general list.
 */
#include "player/character/FootstepSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "player/world/MaterialType2.h"

void FootstepSounds::Play(const Clip& clip) {
    ++played_;
    if (!clip) return;
    if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

void FootstepSounds::PlayFootstep(const RaycastHit& ground) {
    const std::vector<Clip>* list = &footsteps;
    if (GameObject* obj = ground.gameObject()) {
        if (const MaterialType2* m = obj->GetComponent<MaterialType2>()) {
            const size_t kind = static_cast<size_t>(m->TypeOfMaterial);
            if (kind < footstepsByMaterial.size() && !footstepsByMaterial[kind].empty()) list = &footstepsByMaterial[kind];
        }
    }
    if (list->empty()) return Play(nullptr);
    // The counter is shared by the lists: at 4, a list of three clips plays index 1.
    Play((*list)[next_++ % list->size()]);
}

void FootstepSounds::PlayJump(const RaycastHit&) { Play(jump); }
void FootstepSounds::PlayLand(const RaycastHit&) { Play(land); }
