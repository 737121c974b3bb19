#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Guid.h"
#include "engine/math/Color.h"
#include "engine/net/NetValue.h"
#include "engine/platform/Debug.h"

namespace session_detail {

// The one warning a dropped event leaves.
inline void Drop(uint8_t code, const std::string& why) {
    Debug::LogWarning("event " + std::to_string(code) + " dropped: " + why);
}

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Reads a received object array element by element. The first wrong element marks the event bad;
// Ok logs it once and tells the handler to drop the event.
class Content {
public:
    Content(uint8_t code, const NetValue& content) : code_(code), array_(content.Get<NetArray>()) {
        if (!array_) Fail("not an array");
    }

    template <class T> const T* At(size_t i, const char* what) {
        if (!array_ || i >= array_->size()) return Fail(what), nullptr;
        const T* v = (*array_)[i].Get<T>();
        if (!v) Fail(what);
        return v;
    }
    std::optional<int32_t> Int(size_t i) { return Opt(At<int32_t>(i, "integer")); }
    std::optional<bool> Bool(size_t i) { return Opt(At<bool>(i, "flag")); }
    std::optional<std::string> Text(size_t i) { return Opt(At<std::string>(i, "text")); }
    // A GUID text that parses, in its canonical (lowercase) form.
    std::optional<std::string> Guid(size_t i) {
        const std::optional<::Guid> g = Id(i);
        if (!g) return std::nullopt;
        return g->ToString();
    }
    // The same GUID as a value, for handlers that only look it up.
    std::optional<::Guid> Id(size_t i) {
        const std::string* t = At<std::string>(i, "GUID");
        if (!t) return std::nullopt;
        const std::optional<::Guid> g = ::Guid::Parse(*t);
        if (!g) Fail("GUID");
        return g;
    }
    std::optional<Vector3> Vec3(size_t i) {
        const Vector3* v = At<Vector3>(i, "vector");
        if (v && !Finite(*v)) return Fail("vector"), std::nullopt;
        return Opt(v);
    }
    std::optional<float> Float(size_t i) {
        const float* v = At<float>(i, "number");
        if (v && !std::isfinite(*v)) return Fail("number"), std::nullopt;
        return Opt(v);
    }
    std::optional<Quaternion> Quat(size_t i) {
        const Quaternion* q = At<Quaternion>(i, "rotation");
        if (q && !Finite(*q)) return Fail("rotation"), std::nullopt;
        return Opt(q);
    }
    std::optional<uint8_t> Byte(size_t i) { return Opt(At<uint8_t>(i, "byte")); }
    // An integer in [lo, hi] (enumerations, indices).
    std::optional<int32_t> IntIn(size_t i, int32_t lo, int32_t hi) {
        const std::optional<int32_t> v = Int(i);
        if (v && (*v < lo || *v > hi)) return Fail("value out of range"), std::nullopt;
        return v;
    }
    std::optional<NetStringArray> Texts(size_t i) { return Opt(At<NetStringArray>(i, "text list")); }
    // Red, green, blue from 0 to 1; applied opaque.
    std::optional<Color> Colour(size_t i) {
        const std::optional<Vector3> v = Vec3(i);
        if (!v) return std::nullopt;
        return Color(std::clamp(v->x, 0.0f, 1.0f), std::clamp(v->y, 0.0f, 1.0f), std::clamp(v->z, 0.0f, 1.0f), 1.0f);
    }
    // Ok when nothing failed and the array has at least `count` elements.
    bool Ok(size_t count) {
        if (!bad_ && array_ && array_->size() < count) Fail("count");
        if (bad_) Drop(code_, "bad " + why_);
        return !bad_;
    }

private:
    template <class T> static std::optional<T> Opt(const T* p) { return p ? std::optional<T>(*p) : std::nullopt; }
    void Fail(const char* what) {
        if (!bad_) why_ = what;
        bad_ = true;
    }
    uint8_t code_;
    const NetArray* array_;
    bool bad_ = false;
    std::string why_;
};

// Every text a GUID, in canonical form; none when one is not.
inline std::optional<std::vector<std::string>> CanonicalGuids(const NetStringArray& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) {
        const std::optional<::Guid> g = ::Guid::Parse(t);
        if (!g) return std::nullopt;
        out.push_back(g->ToString());
    }
    return out;
}

}  // namespace session_detail
