#pragma once

#include <string>

#include "core/Subscription.h"
#include "app/blueprints/FreedCursor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class BlueprintPreview;
class Button;
class GameObject;
class IShareSheet;
class LocalBluePrintsScrollView;

// The field below takes the class's own name.
using BlueprintPreviewPanel = BlueprintPreview;

// The blueprint browser: the list of stored blueprints, the preview of the chosen one, and its
// load, delete and share buttons (usable only while a row is chosen). Escape closes it.
class LoadBlueprintPopup final : public Behaviour {
public:
    Ref<LocalBluePrintsScrollView> ScrollView;
    Ref<GameObject> DarkBackground;
    Ref<Button> LoadButton;
    Ref<Button> DeleteButton;
    Ref<Button> ShareButton;
    Ref<BlueprintPreviewPanel> BlueprintPreview;
    IShareSheet* ShareSheet = nullptr;    // [the desktop's]

    void ShowPopup();
    void Close();

    // Reads the chosen blueprint and has the build scene place it, held by the gravity tool.
    void OnLoadClicked();
    // Deletes the chosen picture; the list is filled again and nothing stays chosen.
    void OnDeleteClicked();
    void OnShareClicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSelected(const std::string& path);
    void SetButtonsInteractable(bool on);
    // The chosen path while it is one of the listed pictures.
    std::string Chosen() const;
    // A picture that cannot be read any more: the player is told and it is read afresh next time.
    static void ReportUnreadable(const std::string& path);
    Routine RefreshPreviewRoutine();

    Subscription selectedSub_;
    FreedCursor cursor_;  // free while open
};
