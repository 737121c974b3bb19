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
// its hash is computed then. Equal snapshots have the same kind and the same properties: a colliding
// hash alone must not hand one look's material to another. Process-local (texture identities).
class MaterialSnapshot {
public:
    using Value = std::variant<Color, int32_t, std::string>;  // colour, texture identity, shader name

    MaterialSnapshot(MaterialKind kind, const Material& material);
    // A snapshot of given properties (tests of hash collisions).
    MaterialSnapshot(MaterialKind kind, std::vector<std::pair<std::string, Value>> properties, int32_t hash)
        : kind_(kind), properties_(std::move(properties)), hash_(hash) {}

    MaterialKind Kind() const { return kind_; }
    // In insertion order.
    const std::vector<std::pair<std::string, Value>>& Properties() const { return properties_; }
    int32_t Hash() const { return hash_; }
    int32_t GetHashCode() const { return hash_; }

    bool operator==(const MaterialSnapshot& other) const;
    bool Equals(const MaterialSnapshot& other) const { return *this == other; }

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
