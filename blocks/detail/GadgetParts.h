#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

class AudioClip;
class Material;
class MeshRenderer;
class Transform;

namespace detail {

// The template builder's named children (see BlockDevices.cpp): found depth first below `root`
// (names are unique within a template), logged under `who` when missing, or when the part lacks the
// component `T` its device needs. The device field then stays empty; every device checks its
// fields before use.
GameObject* TemplatePart(GameObject& root, std::string_view name, std::string_view who);
template <class T>
T* TemplatePartComponent(GameObject& root, std::string_view name, std::string_view who) {
    GameObject* go = TemplatePart(root, name, who);
    if (!go) return nullptr;
    T* component = go->GetComponent<T>();
    if (!component)
        Debug::LogError(std::string(who) + ": \"" + std::string(name) + "\" of template \"" + root.name() +
                        "\" lacks a component its device needs");
    return component;
}

// The gadget kinds' parts, logged as theirs.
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
