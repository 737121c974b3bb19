#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

// The game's own advert-consent step, once per installation: a Russian system language consents at
// once, any other shows the consent panel, whose button gives consent.
class ConsentScript final : public Behaviour {
public:
    Ref<GameObject> ConsentPanel;

    void Awake() override;
    void GiveConsent();
};
