/*
 * Plays clips from a list through one audio source. PlayNextSong and PlayLastSong work out an
 * index and hand it to PlayByID, which checks the range and records the current track. The public
 * controls check the source first, so a missing one logs an error and does nothing else.
 */
#include "app/shell/MusicController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"

bool MusicController::CheckSource() {
    if (Source) return true;
    Debug::LogError("MusicController:CheckSource > Audio Source is not set in the editor.");
    return false;
}

void MusicController::PlayByID(int index) {
    if (!CheckSource()) return;
    if (index < 0 || index >= int(Music.size())) {
        Debug::LogError("MusicController:PlayByID > Song index invalid " + std::to_string(index));
        return;
    }
    AudioSource* source = Source.get();
    source->Stop();
    source->SetClip(Music[size_t(index)]);
    CurrentIndex = index;
    source->Play();
}

void MusicController::PlayNextSong() {
    if (!CheckSource()) return;
    // With three tracks, index 2 wraps to 0, and -1 (nothing chosen) also gives 0. An empty list
    // passes 0, which PlayByID rejects.
    PlayByID(CurrentIndex + 1 < int(Music.size()) ? CurrentIndex + 1 : 0);
}

void MusicController::PlayLastSong() {
    if (!CheckSource()) return;
    // With three tracks, both 0 and -1 lead to 2. An empty list gives -1, which PlayByID rejects.
    PlayByID(CurrentIndex >= 1 ? CurrentIndex - 1 : int(Music.size()) - 1);
}

void MusicController::Pause() {
    if (CheckSource()) Source.get()->Pause();
}

void MusicController::Resume() {
    if (!CheckSource()) return;
    AudioSource* source = Source.get();
    // Only a paused source can be continued; otherwise playback is started.
    if (source->isPaused()) source->UnPause();
    else source->Play();
}

void MusicController::TogglePause() {
    if (!CheckSource()) return;
    if (Source.get()->isPlaying()) Pause();
    else Resume();
}

void MusicController::Stop() {
    if (!CheckSource()) return;
    Source.get()->Stop();
    // Back to no track, so the next song is the first one.
    CurrentIndex = -1;
}
