/*
 * Keeps two parallel lists, the material in each slot and a flag for whether this renderer made
 * it, and copies a shared material only when its slot is first asked for as an instance. The lists
 * must stay equally long, because InstanceOf checks the slot against materials_ alone before
 * indexing owned_.
 */
#include "engine/render/Renderer.h"

Renderer::~Renderer() = default;

// registrySlot_ is not taken over, so the copy does not carry its source's place in the renderer
// list.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), materials_(other.materials_), owned_(other.materials_.size(), false) {}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

std::shared_ptr<Material> Renderer::InstanceOf(size_t slot) {
    if (slot >= materials_.size() || !materials_[slot]) return nullptr;
    if (!owned_[slot]) {
        auto copy = std::make_shared<Material>(*materials_[slot]);
        copy->SetName(materials_[slot]->name() + " (Instance)");
        // The copy replaces the shared pointer, so sharedMaterial() returns the instance too from
        // here on.
        materials_[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return materials_[slot];
}

std::shared_ptr<Material> Renderer::material() { return InstanceOf(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    out.reserve(materials_.size());
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}
