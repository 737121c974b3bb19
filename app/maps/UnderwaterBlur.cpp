/*
 * Compares the camera's height with a water level read once at start and switches the effects when
 * the camera crosses it.
 */
#include "app/maps/UnderwaterBlur.h"

#include "core/world/WaterLevel.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void UnderwaterBlur::Start() {
    const WaterLevel* water = WaterLevel::Find();
    if (!water) {
        SetEnabled(false);
        return;
    }
    WaterY = water->height();
}

void UnderwaterBlur::Update() {
    const bool under = transform()->position().y < WaterY;
    // Acts on a change only, so the sound is not started again each frame.
    if (under == IsUnderwater) return;
    IsUnderwater = under;
    if (GameObject* g = Blur.get()) g->SetActive(under);
    if (GameObject* g = ColorLookup.get()) g->SetActive(under);
    if (AudioSource* audio = Audio.get()) under ? audio->Play() : audio->Stop();
}
