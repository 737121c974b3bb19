#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;
class GameObject;

// On the camera: below the scene's water level a tinted overlay (standing in for blur and colour
// grading) shows and the underwater sound plays. Without water in the scene it disables itself.
class UnderwaterBlur final : public Behaviour {
public:
    Ref<GameObject> Blur, ColorLookup;
    Ref<AudioSource> Audio;
    bool IsUnderwater = false;
    float WaterY = 0;

    void Start() override;
    void Update() override;
};
