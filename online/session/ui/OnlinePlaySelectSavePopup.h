#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class OnlinePlayCreateGamePopup;
class ScrollRect;
class Transform;

// The save list of the create popup: the player's compressed level saves, newest first, then the
// built-in example level. Its Close button and Escape close it.
class OnlinePlaySelectSavePopup final : public Behaviour {
public:
    static constexpr const char* kExampleName = "Example level";

    Ref<GameObject> RowTemplate;
    Ref<OnlinePlayCreateGamePopup> CreateGamePopup;
    Ref<Transform> Content;
    Ref<ScrollRect> ScrollView;
    Ref<GameObject> EmptyRow;  // named "Empty", kept by ClearContent

    void SelectSave(const std::string& name, const std::string& path);
    void Close();
    void OnEnable() override;
    void Update() override;

    // The save name of a slot file: its file name up to the first "_".
    static std::string SaveNameOf(const std::string& path);
    // Only compressed slots: room creation reads the save as one, a plain slot would fail there.
    static std::vector<std::string> ListedSaves();
    // "[MM/dd/yyyy HH:mm]" of the file's last write, local time; "" when unknown.
    static std::string DateTextOf(const std::string& path);
    // The example level as a compressed slot beside the saves (in its own folder, so it is listed
    // only here); "" when it cannot be written.
    static std::string ExampleSavePath();

private:
    Routine Fill();
    void ClearContent();
    void AddRow(const std::string& name, const std::string& path, const std::string& date);
};
