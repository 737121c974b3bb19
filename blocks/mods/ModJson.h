#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

// The records of a mod folder ("info.json", "tool.json"); mods/ModJsonReader reads them.

struct ConnectionModJson {
    std::string color;
    int connectionsLimit = 0;
    Vector3 relativePosition{};
    std::string type;
};

struct SimpleBlockModJson {
    std::string uuid;
    std::string name;
    std::string description;
    std::string icon;
    std::string dif;
    std::string nor;
    float normScale = 0;
    std::string met;
    float smoothness = 0;
    std::string mesh;
    float scale = 0;
    std::string collider;
    std::string script;
    // Absent and [] differ: online play skips a block that has the member at all.
    std::optional<std::vector<ConnectionModJson>> connections;

    bool IsWheel() const { return collider == "wheel"; }
};

struct ModInfoJson {
    std::string name;
    std::string preview;
    std::string version;
    std::string author;
    std::string description;
    std::vector<SimpleBlockModJson> simpleblocks;
    std::string _dirname;  // set by the loader from the folder, never from the file
};

struct ToolJson {
    std::string icon;
    std::string mesh;
    std::string diffuse;
    std::string normal;
    std::string metallic;
    float smoothness = 0;
    std::string emission;
    std::string name;
    std::string description;
    std::string author;
    std::string version;
    float scale = 0;
};
