#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "saves/BlueprintListItem.h"

// One visible row of the blueprint list: its title shows the item's name and its item view gets
// the model and whether it is the selected one. The item view is the app's row component (it
// needs `Model` and `SetSelected`); it is a parameter so that this layer does not depend on it.
template <class ItemView>
class BlueprintItemViewsHolder {
public:
    Ref<Text> Title;
    Ref<ItemView> Item;

    // Finds the views among the row's children (or on the row), hidden ones included.
    void CollectViews(GameObject& row) {
        Title = row.GetComponentInChildren<Text>(true);
        Item = row.GetComponentInChildren<ItemView>(true);
    }

    void Bind(const BlueprintListItem& model, std::string_view selectedPath) const {
        if (Text* title = Title.get()) title->SetText(model.Name);
        if (ItemView* item = Item.get()) {
            item->Model = model;
            item->SetSelected(!selectedPath.empty() && model.Path == selectedPath);
        }
    }
};
