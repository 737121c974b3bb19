#pragma once

#include <array>
#include <string_view>

#include "engine/scene/Behaviour.h"

// Once per installation: removes the known maps whose scene bundle names a 2017 engine build.
class RemoveOldMaps final : public Behaviour {
public:
    static constexpr std::array<std::string_view, 10> kMapIds = {
        "FlatMap", "Desert", "TestYourCar", "PlowedField", "MothershipLobby",
        "Mini Forest", "NewBigWorld", "RealisticMansion", "TheLongDrive", "Village"};

    void Awake() override;
    static void RemoveObsoleteMaps();
    // Whether bytes 18..145 of the bundle hold "2017"; false for a shorter or unreadable file.
    static bool IsFrom2017(const std::string& bundlePath);
};
