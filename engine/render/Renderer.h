#pragma once
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/detail/Registry.h"
#include "engine/scene/Behaviour.h"

// Base of everything drawn with materials. One material per sub-mesh, in sub-mesh order.
//
// Shared versus instance: sharedMaterial(s) are the materials as assigned, possibly used by many
// renderers; editing one changes them all. material()/materials() give this renderer its own
// copies the first time they are called for a slot (named "<name> (Instance)") and return the
// same copies afterwards, so edits stay local. Assigning (SetSharedMaterial(s), SetMaterial(s))
// stores the given materials as shared: a later material() copies again. A copy of the renderer
// (Instantiate) shares its source's current materials and owns none of them.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first slot; null when there is none. Setting it replaces slot 0 (making it if needed).
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of slot 0 (null when the slot is empty).
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }

    // Axis-aligned box around what is drawn, in world space.
    virtual Bounds bounds() const = 0;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    detail::RegistrySlot registrySlot_;

private:
    std::shared_ptr<Material> InstanceOf(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds a copy this renderer made
};
