/*
 * Binds each item kind's template path to a function that builds its prototype, and keeps one
 * optional device hook per kind. RegisterAll fills in the paths that are still missing, while
 * SetDeviceFactory stores a hook and renews the path if it is already registered. The build
 * functions look the hook up when they run, so hooks and paths may be set in either order before
 * the first Load.
 */
#include "core/templates/ItemTemplates.h"

#include <array>

#include "core/templates/ItemLayers.h"
#include "core/templates/ItemTemplateBuilder.h"
#include "core/templates/ItemTemplateTable.h"
#include "engine/scene/Resources.h"

namespace {

// Constructed on the first call, so a hook can be stored even while other static objects are still
// being initialised.
std::array<ItemTemplates::DeviceFactory, kItemTypeCount>& Factories() {
    static std::array<ItemTemplates::DeviceFactory, kItemTypeCount> factories;
    return factories;
}

ItemTemplates::DeviceFactory FactoryOf(ItemType type) {
    const int i = ToInt(type);
    return i >= 0 && i < kItemTypeCount ? Factories()[size_t(i)] : ItemTemplates::DeviceFactory{};
}

// The bearing is handled before the table lookup because it has its own path and builder. A kind
// without a row registers nothing.
void RegisterOne(ItemType type) {
    if (type == ItemType::Bearing) {
        Resources::Register(std::string(ItemTemplates::kBearingPath),
                            [] { return ItemTemplateBuilder::BuildBearing(FactoryOf(ItemType::Bearing)); });
        return;
    }
    const ItemTemplateSpec* desc = FindItemTemplateSpec(type);
    if (!desc) return;
    // The row lives in the static table, so the factory may hold it.
    Resources::Register(ItemTemplates::PathOf(type),
                        [desc] { return ItemTemplateBuilder::Build(*desc, FactoryOf(desc->type)); });
}

}  // namespace

std::string ItemTemplates::PathOf(ItemType type) {
    if (type == ItemType::Bearing) return std::string(kBearingPath);
    const ItemTemplateSpec* desc = FindItemTemplateSpec(type);
    return desc ? std::string(kItemsFolder) + std::string(desc->templateName) : std::string();
}

void ItemTemplates::RegisterAll() {
    ItemLayers::Register();
    if (!Resources::IsRegistered(kBearingPath)) RegisterOne(ItemType::Bearing);
    if (!Resources::IsRegistered(kModConnectionPath)) {
        Resources::Register(std::string(kModConnectionPath), [] { return ItemTemplateBuilder::BuildModConnectionPoint(); });
    }
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        if (!Resources::IsRegistered(PathOf(desc.type))) RegisterOne(desc.type);
    }
}

void ItemTemplates::SetDeviceFactory(ItemType type, DeviceFactory factory) {
    const int i = ToInt(type);
    if (i < 0 || i >= kItemTypeCount) return;
    Factories()[size_t(i)] = std::move(factory);
    // The path is empty for a kind without a template: its hook is kept but nothing is registered.
    const std::string path = PathOf(type);
    if (!path.empty() && Resources::IsRegistered(path)) RegisterOne(type);
}
