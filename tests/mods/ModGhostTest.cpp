/*
 * Builds the placement ghost of the mod block kind and switches the placement tool between mods,
 * checking which model the ghost shows. The tool swaps models through Enter and Exit, and the
 * tests read the result from the active children of the preview's Models transform.
 */
#include <gtest/gtest.h>

#include "app/PreviewGhosts.h"
#include "core/build/ItemRegistrationTable.h"
#include "core/preview/Preview.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "ModScene.h"
#include "player/BlockPlacementTool.h"

namespace {

class ModGhost : public ModScene {};

// The shown models under the ghost's "Model".
std::vector<const Transform*> Shown(const Preview& preview) {
    // Inactive children are left out, because a model may stay under Models while hidden. Without
    // a Models transform the list is empty.
    std::vector<const Transform*> shown;
    const Transform* models = preview.Models.get();
    for (int i = 0; models && i < models->childCount(); ++i)
        if (models->GetChild(i)->gameObject()->activeSelf()) shown.push_back(models->GetChild(i));
    return shown;
}

// The mod kind's ghost shows the selected mod's own model, one mod after another, and nothing for a
// mod that is not installed, instead of the placeholder.
TEST_F(ModGhost, TheGhostOfAModKindShowsTheSelectedModsModel) {
    WriteMod("two", R"([{"uuid": "a", "mesh": "cube.obj", "scale": 1}, {"uuid": "b", "mesh": "cube.obj", "scale": 2}])");
    ModsLoader::LoadMods(inventory_, false);
    const Material tint;
    GameObject* ghost = PreviewGhosts::Build(nullptr, "SimpleModBlockPreview",
                                             ItemRegistrationTable::TemplatePath(ItemType::SimpleModBlock), tint);
    auto* preview = ghost->GetComponent<Preview>();
    ASSERT_EQ(Shown(*preview).size(), 1u) << "the template's placeholder";
    // Kept only to compare addresses: the model shown for mod "a" must be another object than this
    // one.
    const Transform* placeholder = Shown(*preview)[0];

    BlockPlacementTool tool;
    tool.PreviewObject = ghost;
    // Set before Enter, so that the id passed there is taken as a mod block's.
    tool.IsModBlock = true;
    tool.Enter("a");
    const std::vector<const Transform*> first = Shown(*preview);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0], placeholder);
    ASSERT_FALSE(preview->Renderers.empty()) << "the mod's model is tinted";
    // The renderer list must hold nothing but the shown model's parts; a renderer left over from
    // the placeholder would fail here.
    for (const auto& r : preview->Renderers) {
        EXPECT_TRUE(r.get()->transform()->IsChildOf(first[0]));
    }
    tool.Exit();
    tool.Enter("b");
    ASSERT_EQ(Shown(*preview).size(), 1u);
    EXPECT_NE(Shown(*preview)[0], first[0]) << "another mod, another model";
    tool.Exit();
    // An unknown id must leave the ghost bare, showing neither the placeholder nor the model of
    // "b" from the step before.
    tool.Enter("not-installed");
    EXPECT_TRUE(Shown(*preview).empty());
}

}  // namespace
