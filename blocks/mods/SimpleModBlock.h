#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/IModBlockInfo.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Connection;
class GameObject;
class SignalSender;
class IModScriptHost;
struct ModInfoJson;
struct SimpleBlockModJson;

// A block from a mod: its model, textures, connection points and script come from the description
// the registry holds for UUID (through ModBlockHooks). The five Data maps are the script's own
// store, kept in saves; the looks read the block's override, else the description's value.
class SimpleModBlock final : public Behaviour, public IModBlockInfo {
public:
    std::string UUID = "825e03b6-7c87-4d81-a989-2a89c9de4e59";
    std::string ModName = "testmod";
    std::string ModInfo;

    Ref<GameObject> Mesh;

    std::map<std::string, int> DataInt;
    std::map<std::string, std::string> DataString;
    std::map<std::string, bool> DataBoolean;
    std::map<std::string, float> DataFloat;
    std::map<std::string, Vector3> DataVector3;

    std::string ModUuid() const override { return UUID; }
    std::string ModBlockName() const override { return ModName; }
    std::string ModBlockInfo() const override { return ModInfo; }

    std::string DifTexture() const;
    std::string NorTexture() const;
    std::string MetTexture() const;
    std::string MeshPath() const;
    float MeshScale() const;
    // Store the override only; the caller runs the matching Apply step.
    void SetDifTexture(std::string v) { dif_ = std::move(v); }
    void SetNorTexture(std::string v) { nor_ = std::move(v); }
    void SetMetTexture(std::string v) { met_ = std::move(v); }
    void SetMeshPath(std::string v) { mesh_ = std::move(v); }
    void SetMeshScale(float v) { scale_ = v; }

    void Init();
    void ApplyMesh();
    void ApplyScale();
    void ApplyDifTexture();
    void ApplyNorTexture();
    void ApplyMetTexture();

    // Point numbers outside 1..count, and points that do not send, are ignored.
    void SetConnectionOutput(bool value, int index);
    void Send(const std::string& message);

    // The script host on this object (a component mods/ adds), or null.
    IModScriptHost* ScriptHost() const;
    // The registered description and mod of UUID, or null.
    const SimpleBlockModJson* Description() const;
    const ::ModInfoJson* Mod() const;

private:
    void CreateConnections(const SimpleBlockModJson& description);
    GameObject* PlaceHolder() const;

    std::vector<Ref<SignalSender>> senders_;  // by point number - 1; empty refs for non-senders
    std::string dif_, nor_, met_, mesh_;
    float scale_ = 0;
    bool initialised_ = false;
};
