#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class GameObject;
class ScrollRect;
class Text;
class Transform;
struct MapEventArgs;

// The world choice of a new level: the built-in worlds' cards (under Content's "Default"), one card
// per installed custom map, newest first, and the more-worlds card while a maps browser exists.
// A pick stores the world on the loader and opens the create screen.
class SelectWorldMenu final : public Behaviour {
public:
    static constexpr const char* kRainyId = "RainyWorld";
    static constexpr const char* kRainyName = "Rainy World";

    Ref<GameObject> LoadOrNew, CreateCanvas, DarkBack, LoadingPopup, ErrorPopup, CustomMapsPanel;
    Ref<Text> ErrorMessage;
    Ref<::ScrollRect> ScrollRect;
    Ref<GameObject> CustomCardTemplate, MoreWorldsTemplate;
    Ref<Transform> Content;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnSelectWorldClicked(const std::string& worldName);
    void OnRainyWorldClicked();
    void OnOpenCustomMap(const MapEventArgs& map);
    void OnMoreWorldsClicked();
    void ShowLoading();
    void CloseLoading();
    void ShowError(const std::string& text);
    void CloseError();

    // Rebuilds the custom cards from the maps folder now (the refresh routine's fill).
    void Fill();

private:
    Routine RefreshRoutine();
    void Clear();

    Subscription openSub_, moreSub_;
};
