#pragma once

#include <memory>
#include <unordered_map>

#include "core/paint/MaterialSnapshot.h"

class Material;

// One shared material per painted look, for the whole process; it only grows.
class PaintMaterialCache {
public:
    static PaintMaterialCache& Instance();

    // The stored material, or none.
    std::shared_ptr<Material> Get(const MaterialSnapshot& snapshot) const;
    // Stores the material only when the snapshot has none yet: the first material stays.
    void Set(const MaterialSnapshot& snapshot, std::shared_ptr<Material> material);
    size_t size() const { return materials_.size(); }

private:
    std::unordered_map<MaterialSnapshot, std::shared_ptr<Material>> materials_;
};
