#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class ConsentCallback;
class MainMenu;
class Slider;

// The splash over the first menu of a run: a new player (under 120 s of play) waits 5 s for the
// remote configuration, which then sends them to the tutorial, the example big world or the menu
// with the advert consent dialog; everyone else gets the dialog at once.
class SplashPanel final : public Behaviour {
public:
    static constexpr float kWaitSeconds = 5.0f;
    static constexpr float kPlayedEnoughSeconds = 120.0f;
    static inline bool StartedOnce = false;

    Ref<::Slider> Slider;
    Ref<::MainMenu> MainMenu;
    // Answers the advert service's consent dialog.
    Ref<ConsentCallback> Consent;
    bool RemoteConfigReady = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void PresentConsent();
    void ChooseTutorialFlow();
    void OnRemoteConfigReady();

private:
    Routine Wait();
    Subscription configSub_;
};
