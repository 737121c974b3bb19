#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/services/ItemType.h"

// Which hand tool places a kind from the build scene's table.
enum class BuildToolKind {
    Drag,        // drag placement tool (frame blocks)
    Placement,   // block placement tool, one item per tap
    Decoration,  // decoration placement tool (tiles on an item)
};

// One row of the build scene's registration table: the kind, the tool that places it, the scene
// preview object it shows and its template name below "Prefabs/Items/".
struct ItemRegistrationRow {
    ItemType Type;
    BuildToolKind Tool;
    std::string_view PreviewField;  // DependencyInjector preview member ("" for none)
    std::string_view TemplateName;  // relative to ItemRegistrationTable::kItemsFolder
};

// The registration table of the build scene, in registration order, and the resource paths of item
// templates. Template factories are registered with Resources under these exact paths.
class ItemRegistrationTable {
public:
    static constexpr std::string_view kItemsFolder = "Prefabs/Items/";
    static constexpr std::string_view kDecorationsFolder = "Prefabs/Items/Decorations/";
    static constexpr std::string_view kBearingTemplatePath = "Prefabs/Items/BearingPrefab";

    // Every row, in the order the build scene registers the tools (75 rows).
    static std::span<const ItemRegistrationRow> Rows();
    // The row of a kind; none for kinds placed by other tools or by nothing.
    static const ItemRegistrationRow* Find(ItemType type);
    // "Prefabs/Items/" + template name for every row (decorations included); "" for other kinds.
    static std::string TemplatePath(ItemType type);
    // The decoration template path of SquareTile and CubeTile; none for any other kind.
    static std::optional<std::string> DecorationTemplatePath(ItemType type);
};
