#pragma once

#include <string>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Coroutine.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiEvent.h"
#include "saves/BlueprintListItem.h"

class RecyclingListView;

// The blueprint browser's list: one row per readable picture of the blueprints folder, newest
// first, on the object of the list's ScrollRect and RecyclingListView. Filled a frame after it is
// shown and on ReloadList; emptied when hidden.
class LocalBluePrintsScrollView final : public Behaviour {
public:
    // The preference that marks a picture as read successfully once: later listings trust it.
    static std::string TrustKey(const std::string& path) { return "md5:" + path; }
    // The rows a listing gives now: a trusted picture at once, any other read and, when it holds a
    // blueprint, trusted from now on ("blueprint null" logged and left out otherwise).
    static std::vector<BlueprintListItem> ListReadable();
    // Forgets that a picture was read: it is read again on the next listing.
    static void Distrust(const std::string& path);

    std::vector<BlueprintListItem> Items;
    std::string SelectedItemPath;
    UiEvent<> OnItemsUpdated;  // after every change of the item count

    // Removes every row and fills the list again (a frame later).
    void ReloadList();
    bool Contains(const std::string& path) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RecyclingListView* List() const;
    Routine FillRoutine();
    void SetItems(std::vector<BlueprintListItem> items);
    void OnSelected(const std::string& path);

    Coroutine filling_;
    Subscription selectedSub_;
};
