#pragma once
#include <map>
#include <string>
#include <string_view>

// Named volumes in decibels (exposed parameters) and the groups sources play into. A group's
// gain is its parameter's level times its parent group's; -80 dB or lower is silence.
// AudioMixer::main() is the game's mixer that sources route to by group name.
class AudioMixer {
public:
    static AudioMixer& main();

    // Declares a parameter (dB); redeclaring keeps its current value.
    void ExposeParameter(std::string name, float defaultDb = 0.0f);
    // Adds a group whose level is `volumeParameter` (declared if needed); parent "" = top level.
    void AddGroup(std::string group, std::string volumeParameter, std::string parent = {});

    // False (nothing changes) for a parameter that is not exposed.
    bool SetFloat(std::string_view name, float db);
    bool GetFloat(std::string_view name, float& db) const;
    // Back to the parameter's default.
    bool ClearFloat(std::string_view name);

    // Linear gain of a group (1 for "" or an unknown group: unrouted sound is not mixed).
    float GroupGain(std::string_view group) const;
    // Forgets every parameter and group (Engine::Reset for tests).
    void Clear();

    static float DbToLinear(float db);
    static float LinearToDb(float linear);

private:
    struct Parameter {
        float value = 0.0f;
        float defaultValue = 0.0f;
    };
    struct Group {
        std::string parameter;
        std::string parent;
    };
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::map<std::string, Group, std::less<>> groups_;
};
