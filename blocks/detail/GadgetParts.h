#pragma once

#include <memory>
#include <string_view>

class AudioClip;
class GameObject;
class Material;
class MeshRenderer;
class Transform;

namespace detail {

// The template builder's named children (see BlockDevices.cpp): found below `root`, logged when
// missing (the device field then stays empty and the device checks it before use).
GameObject* GadgetPart(GameObject& root, std::string_view name);
Transform* GadgetPartTransform(GameObject& root, std::string_view name);

// The attach functions of the gadget kinds (lamps, guns, shield, sign and speech block).
void AttachCannon(GameObject& root);
void AttachPotatoGun(GameObject& root);
void AttachMortarParts(GameObject& root);
void AttachFlashLights(GameObject& root);
void AttachStrobeLights(GameObject& root);
void AttachHeadLamp(GameObject& root);
void AttachBeacon(GameObject& root);
void AttachShield(GameObject& root);
void AttachSign(GameObject& root);
void AttachSpeechBlock(GameObject& root);

// The shell, potato and explosion templates (Resources); again after each Engine::Reset.
void RegisterGadgetTemplates();

// Small generated sounds of the weapons (shared by every instance).
std::shared_ptr<const AudioClip> GadgetSound(std::string_view name);

}  // namespace detail
