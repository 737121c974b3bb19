#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/paint/MaterialKind.h"
#include "engine/math/Color.h"

class Material;

// What a painted material looks like, for sharing one material per look. Built once from a material;
// its hash is computed then and is its identity (two snapshots with equal hashes count as equal).
class MaterialSnapshot {
public:
    using Value = std::variant<Color, int32_t, std::string>;  // colour, texture identity, shader name

    MaterialSnapshot(MaterialKind kind, const Material& material);

    MaterialKind Kind() const { return kind_; }
    // In insertion order.
    const std::vector<std::pair<std::string, Value>>& Properties() const { return properties_; }
    int32_t Hash() const { return hash_; }
    int32_t GetHashCode() const { return hash_; }

    bool operator==(const MaterialSnapshot& other) const { return hash_ == other.hash_; }

private:
    void Add(std::string name, Value value);

    MaterialKind kind_;
    std::vector<std::pair<std::string, Value>> properties_;
    int32_t hash_ = 0;
};

template <>
struct std::hash<MaterialSnapshot> {
    size_t operator()(const MaterialSnapshot& s) const noexcept { return static_cast<uint32_t>(s.Hash()); }
};
