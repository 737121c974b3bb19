// The scene file of a custom map package (a world description) on any text. An accepted description
// holds only finite numbers, boxes of positive size and unit rotations, and written out as JSON it reads
// back as the same description.
#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "saves/worlds/WorldDescription.h"

namespace {

using nlohmann::json;

// The key names are the contract here: a value comes back from the second parse only if FromJson
// looks it up under the same name.
json Vec(const Vector3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
json Quat(const Quaternion& q) { return {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}; }
json Col(const Color& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// Turns an accepted description back into text for the second parse. Each float widens to double
// without loss and is dumped with enough digits to restore that double, so 0.1f is written as
// 0.10000000149011612 and narrows back to the same float.
std::string Write(const WorldDescription& w) {
    // Starts as an array, so a world with no boxes is written as [] and not as null.
    json ground = json::array();
    for (const WorldGroundBox& b : w.Ground)
        ground.push_back({{"Name", b.Name}, {"Center", Vec(b.Center)}, {"Size", Vec(b.Size)}, {"Rotation", Quat(b.Rotation)}});
    const json j = {{"Name", w.Name}, {"GroundPosition", Vec(w.GroundPosition)}, {"Ground", ground},
                    {"SpawnPosition", Vec(w.SpawnPosition)}, {"SpawnRotation", Quat(w.SpawnRotation)},
                    {"SunEuler", Vec(w.SunEuler)}, {"SunColor", Col(w.SunColor)}, {"SunIntensity", w.SunIntensity},
                    {"SkyColor", Col(w.SkyColor)}, {"GroundColor", Col(w.GroundColor)}};
    // The strict handler throws on a string that is not valid UTF-8, and nothing here catches it,
    // so a bad Name that got through the parser ends the run.
    return j.dump(-1, ' ', false, json::error_handler_t::strict);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }
// Compares the squared length, so the length itself may be off by about half the tolerance: w =
// 1.00004 alone gives about 1.00008 and passes, 1.0001 gives about 1.0002 and fails.
bool Unit(const Quaternion& q) {
    const float m = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(m) && std::fabs(m - 1.0f) < 1e-4f;
}
// Leaves room for rounding in each component. Signs count: q and -q are the same rotation, yet a w
// of 1 against -1 differs by 2 and fails.
bool Same(const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f &&
           std::fabs(a.w - b.w) < 1e-6f;
}
// Exact on purpose, as the written digits restore each float. A NaN would never equal itself, but
// Finite has ruled it out by then.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto world = WorldDescription::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!world) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const WorldDescription& w = *world;
    FUZZ_CHECK(Finite(w.GroundPosition) && Finite(w.SpawnPosition) && Finite(w.SunEuler) && std::isfinite(w.SunIntensity));
    FUZZ_CHECK(Finite(w.SunColor) && Finite(w.SkyColor) && Finite(w.GroundColor));
    FUZZ_CHECK(Unit(w.SpawnRotation));
    for (const WorldGroundBox& b : w.Ground) {
        // Both tests are needed: an infinite size is greater than 0, and a finite one may be 0 or
        // negative.
        FUZZ_CHECK(Finite(b.Center) && Finite(b.Size) && b.Size.x > 0 && b.Size.y > 0 && b.Size.z > 0);
        FUZZ_CHECK(Unit(b.Rotation));
    }
    const auto back = WorldDescription::FromJson(Write(w), &error);
    FUZZ_CHECK(back.has_value());
    // Equal box counts are what let the loop below index both lists with one i.
    FUZZ_CHECK(back->Name == w.Name && back->Ground.size() == w.Ground.size());
    FUZZ_CHECK(Same(back->GroundPosition, w.GroundPosition) && Same(back->SpawnPosition, w.SpawnPosition));
    FUZZ_CHECK(Same(back->SpawnRotation, w.SpawnRotation) && Same(back->SunEuler, w.SunEuler));
    FUZZ_CHECK(Same(back->SunColor, w.SunColor) && Same(back->SkyColor, w.SkyColor) && Same(back->GroundColor, w.GroundColor));
    FUZZ_CHECK(back->SunIntensity == w.SunIntensity);
    for (size_t i = 0; i < w.Ground.size(); ++i) {
        FUZZ_CHECK(back->Ground[i].Name == w.Ground[i].Name && Same(back->Ground[i].Center, w.Ground[i].Center));
        FUZZ_CHECK(Same(back->Ground[i].Size, w.Ground[i].Size) && Same(back->Ground[i].Rotation, w.Ground[i].Rotation));
    }
    return 0;
}
