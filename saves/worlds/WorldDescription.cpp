/*
 * Supplies world descriptions from two sources: a fixed table of four built-in worlds, looked up
 * by scene name, and JSON text. The JSON readers take the current value as the fallback for each
 * number, so a partial or mistyped record still gives a complete description. Only text that is no
 * JSON object is refused as a whole.
 */
#include "saves/worlds/WorldDescription.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A value that is not finite as a float, such as 1e39, counts as missing.
float Num(const json& j, const char* name, float fallback) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number()) return fallback;
    const float v = it->get<float>();
    return std::isfinite(v) ? v : fallback;
}
// Falls back per component: {"y": 5} over (0, 1, 0) gives (0, 5, 0).
Vector3 Vec(const json& j, const char* name, Vector3 v) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_object()) return v;
    return {Num(*it, "x", v.x), Num(*it, "y", v.y), Num(*it, "z", v.z)};
}
Quaternion Quat(const json& j, const char* name, Quaternion q) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_object()) return q;
    // Missing components are filled in before normalizing: {"y": 1} over the identity gives (0, 1,
    // 0, 1), which becomes about (0, 0.707, 0, 0.707), a quarter turn about y.
    return Quaternion::Normalize({Num(*it, "x", q.x), Num(*it, "y", q.y), Num(*it, "z", q.z), Num(*it, "w", q.w)});
}
// Channels are not clamped here; finite values above 1 pass through.
Color Col(const json& j, const char* name, Color c) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_object()) return c;
    return {Num(*it, "r", c.r), Num(*it, "g", c.g), Num(*it, "b", c.b), Num(*it, "a", c.a)};
}

WorldGroundBox Box(std::string name, Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity) {
    return {std::move(name), center, size, rotation};
}

// The ground's walkable top is y = 0 in every world, so the grid of the ground Root starts there.
std::array<WorldDescription, 4> MakeBuiltIns() {
    WorldDescription studio;
    studio.Name = "StudioLight";
    // Centre y -0.5 and height 1 put the top at -0.5 + 0.5 = 0.
    studio.Ground = {Box("Floor", {0, -0.5f, 0}, {200, 1, 200})};
    studio.SpawnPosition = {0, 1, -5};
    studio.SunEuler = {60, 0, 0};
    studio.SkyColor = {0.92f, 0.92f, 0.94f, 1};
    studio.GroundColor = {0.82f, 0.82f, 0.84f, 1};

    WorldDescription big;
    big.Name = "BigWorld";
    // The raised boxes reach below the plain's top, so no gap opens at their foot: Hill, with
    // centre 4 and height 10, spans -1 to 9, and Mesa spans -1 to 19.
    big.Ground = {
        Box("Plain", {0, -0.5f, 0}, {2000, 1, 2000}),
        Box("Hill", {120, 4, 160}, {80, 10, 80}),
        Box("HillSlope", {120, 0, 105}, {80, 10, 40}, Quaternion::Euler(-14, 0, 0)),
        Box("Ramp", {-40, 1.5f, 60}, {12, 1, 30}, Quaternion::Euler(-12, 0, 0)),
        Box("Mesa", {-220, 9, -180}, {60, 20, 60}),
    };
    // Colours and sun intensity are not set for this world and keep the struct's defaults.
    big.SpawnPosition = {-5.4f, 1, 20};
    big.SunEuler = {45, -35, 0};

    WorldDescription space;
    space.Name = "SpaceWorld";
    // The platform floats where the ground of the space map sits.
    space.GroundPosition = {-56.3758f, 45.48224f, -66.63604f};
    // Platform ends at z = 30 and Dock runs from 45 - 15 = 30 to 60, so the two meet edge to edge.
    space.Ground = {Box("Platform", {0, -0.5f, 0}, {60, 1, 60}), Box("Dock", {0, -0.5f, 45}, {12, 1, 30})};
    // World coordinates: y 46.5 is about 1 above the platform's top at 45.48224.
    space.SpawnPosition = {-56.3758f, 46.5f, -70};
    space.SunEuler = {20, 60, 0};
    space.SunIntensity = 1.3f;
    space.SkyColor = {0.01f, 0.01f, 0.03f, 1};
    space.GroundColor = {0.45f, 0.47f, 0.52f, 1};

    WorldDescription rainy;
    // BuiltIn compares this name, so it is the scene name "F_Rainy" and not the world name
    // "RainyWorld".
    rainy.Name = "F_Rainy";
    rainy.Ground = {
        Box("Valley", {0, -0.5f, 0}, {600, 1, 600}),
        Box("Ridge", {0, 6, 140}, {300, 14, 40}, Quaternion::Euler(-8, 0, 0)),
        Box("Knoll", {-90, 2, -60}, {40, 6, 40}, Quaternion::Euler(0, 30, 0)),
    };
    rainy.SpawnPosition = {0, 1, -10};
    rainy.SunEuler = {70, 20, 0};
    rainy.SunColor = {0.7f, 0.74f, 0.8f, 1};
    rainy.SunIntensity = 0.6f;
    rainy.SkyColor = {0.42f, 0.45f, 0.5f, 1};
    rainy.GroundColor = {0.3f, 0.4f, 0.28f, 1};
    return {studio, big, space, rainy};
}

}  // namespace

// The table is built on the first call and then kept, so the returned pointer stays valid. The
// match is exact; null means no such world.
const WorldDescription* WorldDescription::BuiltIn(std::string_view sceneName) {
    static const std::array<WorldDescription, 4> kWorlds = MakeBuiltIns();
    for (const auto& w : kWorlds) {
        if (w.Name == sceneName) return &w;
    }
    return nullptr;
}

std::optional<WorldDescription> WorldDescription::FromJson(std::string_view text, std::string* error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "the world description is not a JSON object";
        return std::nullopt;
    }
    WorldDescription w;
    if (auto it = j.find("Name"); it != j.end() && it->is_string()) w.Name = it->get<std::string>();
    w.GroundPosition = Vec(j, "GroundPosition", w.GroundPosition);
    if (auto it = j.find("Ground"); it != j.end() && it->is_array()) {
        for (const json& b : *it) {
            // Entries that are no objects are skipped, and the rest of the list is still read.
            if (!b.is_object()) continue;
            WorldGroundBox box;
            if (auto n = b.find("Name"); n != b.end() && n->is_string()) box.Name = n->get<std::string>();
            box.Center = Vec(b, "Center", box.Center);
            box.Size = Vec(b, "Size", box.Size);
            box.Rotation = Quat(b, "Rotation", box.Rotation);
            // A box needs a positive size on each axis: {10, 0, 10} is dropped without a message,
            // while an entry with no "Size" keeps 1, 1, 1 and stays.
            if (box.Size.x > 0 && box.Size.y > 0 && box.Size.z > 0) w.Ground.push_back(std::move(box));
        }
    }
    w.SpawnPosition = Vec(j, "SpawnPosition", w.SpawnPosition);
    w.SpawnRotation = Quat(j, "SpawnRotation", w.SpawnRotation);
    w.SunEuler = Vec(j, "SunEuler", w.SunEuler);
    w.SunColor = Col(j, "SunColor", w.SunColor);
    w.SunIntensity = Num(j, "SunIntensity", w.SunIntensity);
    w.SkyColor = Col(j, "SkyColor", w.SkyColor);
    w.GroundColor = Col(j, "GroundColor", w.GroundColor);
    return w;
}
