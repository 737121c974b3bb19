/*
 * Plays sounds through reusable sources kept in a pool. The static Play forwards to the live
 * Instance, and PlayHere takes the first idle source or adds one. PlayHere also records the
 * highest index used, from which Trim, run by a coroutine begun in Start, decides how much of the
 * tail to destroy.
 */
#include "core/world/SoundsManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

Ref<SoundsManager> SoundsManager::Instance;

namespace {

Routine TrimRoutine(Ref<SoundsManager> self) {
    for (;;) {
        co_await WaitForSeconds{SoundsManager::kTrimPeriod};
        // The manager may be destroyed during the wait, so the reference is tested after each
        // resume and the coroutine ends.
        if (!self) co_return;
        self->Trim();
    }
}

}  // namespace

void SoundsManager::Play(const std::shared_ptr<const AudioClip>& clip, const Vector3& position, float pitch) {
    if (SoundsManager* m = Instance.get()) m->PlayHere(clip, position, pitch);
}

void SoundsManager::PlayHere(const std::shared_ptr<const AudioClip>& clip, const Vector3& position, float pitch) {
    if (!clip) return;
    // Destroyed sources (their objects went with a scene change) leave the pool first.
    SourcesPool.erase(std::remove_if(SourcesPool.begin(), SourcesPool.end(), [](const Ref<AudioSource>& s) { return !s; }),
                      SourcesPool.end());
    AudioSource* source = nullptr;
    // Searching from the front concentrates use at low indices and leaves the tail idle, which is
    // what lets Trim cut from the end.
    for (size_t i = 0; i < SourcesPool.size(); ++i) {
        if (!SourcesPool[i]->isPlaying()) {
            source = SourcesPool[i].get();
            HighestUsedIndex = std::max(HighestUsedIndex, static_cast<int>(i));
            break;
        }
    }
    if (!source) {
        GameObject* obj = AudioSourceTemplate ? Instantiate(AudioSourceTemplate.get(), transform())
                                              : GameObject::Create("SoundSource", transform());
        obj->SetActive(true);
        source = obj->GetComponent<AudioSource>();
        if (!source) source = obj->AddComponent<AudioSource>();
        SourcesPool.emplace_back(source);
        HighestUsedIndex = static_cast<int>(SourcesPool.size()) - 1;
    }
    // A reused source still carries the position, clip and pitch of its last sound, so these are
    // set before playback starts.
    source->transform()->SetPosition(position);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->Play();
}

void SoundsManager::Trim() {
    Debug::Log("sounds clean up " + std::to_string(HighestUsedIndex));
    const int size = static_cast<int>(SourcesPool.size());
    if (HighestUsedIndex < size) {
        // With 12 sources and a highest index of 7, indices 11 down to 8 go. With a highest index
        // of 2, the minimum applies and 0 to 4 stay. Going backwards keeps the indices still to be
        // visited valid.
        const int lowest = std::max(HighestUsedIndex + 1, kKeep);
        for (int i = size - 1; i >= lowest; --i) {
            if (AudioSource* s = SourcesPool[i].get()) DestroyImmediate(s->gameObject());
            SourcesPool.erase(SourcesPool.begin() + i);
        }
    }
    HighestUsedIndex = 0;
}

void SoundsManager::Start() {
    Instance = this;
    StartCoroutine(TrimRoutine(Ref<SoundsManager>(this)));
}

void SoundsManager::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a manager that has already
    // been replaced does not unset its successor.
    if (Instance.get() == this) Instance = nullptr;
}
