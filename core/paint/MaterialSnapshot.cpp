/*
 * Reduces a material to the properties that decide its look, so that it can serve as a hash map
 * key. The constructor reads them in a fixed order for each kind and then hashes kind, names and
 * values. Equality uses that hash as a quick rejection and then compares the properties
 * themselves.
 */
#include "core/paint/MaterialSnapshot.h"

#include <bit>
#include <cstring>

#include "core/util/TextHash.h"
#include "engine/render/Material.h"

namespace {

uint32_t FloatBits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 paint alike
    return std::bit_cast<uint32_t>(f);
}

// Colours go through FloatBits here and in SameValue, so values that compare equal also hash
// equal, as a hash map key requires.
uint32_t HashValue(const MaterialSnapshot::Value& v) {
    if (const auto* c = std::get_if<Color>(&v)) {
        uint32_t h = FloatBits(c->r);
        h = h * 31u + FloatBits(c->g);
        h = h * 31u + FloatBits(c->b);
        h = h * 31u + FloatBits(c->a);
        return h;
    }
    if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<uint32_t>(*i);
    return static_cast<uint32_t>(TextHash::Of(std::get<std::string>(v)));
}

// Colours compare channel by channel exactly (the value painted, not a tolerance).
bool SameValue(const MaterialSnapshot::Value& a, const MaterialSnapshot::Value& b) {
    // Must come first: std::get on b throws when it holds another alternative.
    if (a.index() != b.index()) return false;
    if (const auto* c = std::get_if<Color>(&a)) {
        const Color& d = std::get<Color>(b);
        return FloatBits(c->r) == FloatBits(d.r) && FloatBits(c->g) == FloatBits(d.g) &&
               FloatBits(c->b) == FloatBits(d.b) && FloatBits(c->a) == FloatBits(d.a);
    }
    return a == b;
}

}  // namespace

bool MaterialSnapshot::operator==(const MaterialSnapshot& other) const {
    if (hash_ != other.hash_ || kind_ != other.kind_ || properties_.size() != other.properties_.size()) return false;
    for (size_t i = 0; i < properties_.size(); ++i) {
        if (properties_[i].first != other.properties_[i].first) return false;
        if (!SameValue(properties_[i].second, other.properties_[i].second)) return false;
    }
    return true;
}

MaterialSnapshot::MaterialSnapshot(MaterialKind kind, const Material& m) : kind_(kind) {
    if (kind == MaterialKind::Standard) {
        Add("_Color", m.GetColor("_Color"));
        // A missing texture adds no entry, so textured and untextured looks differ in property
        // count.
        if (auto t = m.GetTexture("_MainTex")) Add("MainTex", t->GetInstanceID());
        Add("Shader", m.shader());
    } else if (kind == MaterialKind::Paintable) {
        Add("_SecondaryColor", m.GetColor("_SecondaryColor"));
        if (auto t = m.GetTexture("_MainTex")) Add("_MainTex", t->GetInstanceID());
        if (auto t = m.GetTexture("_Colormap")) Add("_Colormap", t->GetInstanceID());
        if (m.HasProperty("_EmissionColor")) Add("_EmissionColor", m.GetColor("_EmissionColor"));
    }
    // Unsigned, because the products wrap around and signed overflow would be undefined. A
    // Standard snapshot with one property gives 289 + 17 * name hash + value hash.
    uint32_t h = static_cast<uint32_t>(kind);
    for (const auto& [name, value] : properties_) {
        h = h * 17u;
        h = (h + static_cast<uint32_t>(TextHash::Of(name))) * 17u;
        h = h + HashValue(value);
    }
    hash_ = static_cast<int32_t>(h);
}

void MaterialSnapshot::Add(std::string name, Value value) { properties_.emplace_back(std::move(name), std::move(value)); }
