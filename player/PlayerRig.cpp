/*
 * Builds the local player's object tree and the template of the on-screen controls.
 * RegisterTemplates comes before Build, which loads the touch controls by the path registered
 * there. Build puts everything together on an inactive object and activates it last, then returns
 * plain pointers to the parts that scenes need. The step sounds are computed from noise instead of
 * being loaded.
 */
#include "player/PlayerRig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControlsLayer.h"
#include "player/PlayerLayers.h"
#include "player/character/FirstPersonController.h"
#include "player/character/FootstepSounds.h"
#include "player/character/HeadBob.h"
#include "player/characters/CharacterTemplates.h"
#include "player/input/SmartInputManager.h"
#include "player/utilities/PlayerSingleton.h"

namespace {

GameObject* BuildTouchControls() {
    GameObject* layer = GameObject::Create("TouchControls");
    layer->AddComponent<TouchControlsLayer>();
    // Each row becomes a child object with this name, a TouchControl of this kind and an Image, so
    // a new control needs only a new row.
    const std::pair<const char*, TouchControl::Kind> controls[] = {
        {"Move Joystick", TouchControl::Kind::Joystick}, {"Look Touchpad", TouchControl::Kind::Touchpad},
        {"Run", TouchControl::Kind::Button},           {"Jump", TouchControl::Kind::Button},
        {"Crouch", TouchControl::Kind::Button},        {"Place", TouchControl::Kind::Button},
        {"Delete", TouchControl::Kind::Button},        {"Change", TouchControl::Kind::Button},
        {"ChangeReverse", TouchControl::Kind::Button}, {"Pause", TouchControl::Kind::Button},
    };
    for (const auto& [name, kind] : controls) {
        GameObject* c = GameObject::Create(name, layer->transform());
        c->AddComponent<TouchControl>()->kind = kind;
        c->AddComponent<Image>();
    }
    return layer;
}

// A short thud of filtered noise: the step sounds of the built-in characters (no recorded assets).
std::shared_ptr<const AudioClip> Thud(const char* name, float seconds, float lowPass, float volume, uint32_t seed) {
    constexpr int kRate = 22050;
    // The fraction is cut off: 0.09 s at 22050 samples per second is 1984.5, which gives 1984
    // frames.
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> samples(static_cast<size_t>(frames));
    Random noise(seed);
    float y = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames);
        // A one-pole low-pass filter: y moves by the fraction lowPass towards each new random
        // value, so a smaller fraction gives a duller sound.
        y += lowPass * (noise.Range(-1.0f, 1.0f) - y);
        // The volume fades with the square of the time left: halfway through, the factor is 0.5 *
        // 0.5 = 0.25.
        samples[static_cast<size_t>(i)] = y * volume * (1.0f - t) * (1.0f - t);
    }
    return AudioClip::Create(name, std::move(samples), 1, kRate);
}

void GiveStepSounds(FootstepSounds& sounds) {
    // The static clips are computed on the first call and shared by every later player.
    static const std::vector<std::shared_ptr<const AudioClip>> steps{Thud("Step1", 0.09f, 0.25f, 0.5f, 11),
                                                                     Thud("Step2", 0.09f, 0.3f, 0.5f, 23)};
    static const auto jump = Thud("Jump", 0.12f, 0.15f, 0.4f, 37);
    static const auto land = Thud("Land", 0.18f, 0.1f, 0.8f, 41);
    sounds.footsteps = steps;
    sounds.jump = jump;
    sounds.land = land;
}

}  // namespace

void PlayerRig::RegisterTemplates() {
    CharacterTemplates::Register();
    Resources::Register(std::string(kTouchControlsPath), [] { return BuildTouchControls(); });
}

PlayerRig PlayerRig::Build(const Vector3& feet, bool controllerEnabled) {
    PlayerRig rig;
    GameObject* p = GameObject::Create("Player");
    p->SetActive(false);  // every component in place before any wakes
    p->transform()->SetPosition(feet);
    auto* cc = p->AddComponent<CharacterController>();
    cc->SetHeight(1.8f);
    cc->SetRadius(0.35f);
    // Half the height of 1.8, so the bottom of the capsule lies at the object's origin and `feet`
    // is where it stands.
    cc->SetCenter({0, 0.9f, 0});
    p->AddComponent<AudioSource>();
    p->AddComponent<HeadBob>();
    GiveStepSounds(*p->AddComponent<FootstepSounds>());
    p->AddComponent<PlayerSingleton>();
    rig.Controller = p->AddComponent<FirstPersonController>();
    // 1.8 - 0.15 = 1.65, the same height the camera is given below; change the height, this offset
    // and the camera position together.
    rig.Controller->cameraOffset = {0, -0.15f, 0};  // eyes 1.65 m up
    // Set while the object is inactive, so a controller that has to wait is already disabled when
    // the rig wakes.
    rig.Controller->SetEnabled(controllerEnabled);
    rig.Input = p->AddComponent<SmartInputManager>();
    rig.Input->touchUIElements = Resources::Load(kTouchControlsPath);
    GameObject* cam = GameObject::Create("Main Camera", p->transform());
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 1.65f, 0});  // where the controller's look puts it
    rig.View = cam->AddComponent<Camera>();
    rig.View->nearClipPlane = 0.05f;
    // The eye sits inside the own character: its model (layer "Player") is for the others to see.
    if (const int own = PlayerLayers::Of(PlayerLayers::Player); own != 0) rig.View->cullingMask &= ~(1 << own);
    // The components wake here, so new components and settings belong above this line.
    p->SetActive(true);
    rig.Root = p;
    return rig;
}
