#pragma once
#include <string_view>

class GameObject;
struct CharacterEntry;

// The character resources: "characters/" + id for every catalogue entry (a procedural humanoid
// figure with its rig, IK and spine components), "characters/Tools" (the held tool models and
// their grips) and "characters/NicknameCanvas" (the name over a remote player).
class CharacterTemplates {
public:
    static constexpr std::string_view kToolsPath = "characters/Tools";
    static constexpr std::string_view kNicknameCanvasPath = "characters/NicknameCanvas";

    static void Register();
    static GameObject* BuildFigure(const CharacterEntry& entry);
    static GameObject* BuildTools();
    static GameObject* BuildNicknameCanvas();
};
