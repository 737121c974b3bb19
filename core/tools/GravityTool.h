#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/Subscription.h"
#include "core/build/IBuildTool.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class GameObject;
class Rigidbody;
class Root;
class Transform;

// Lifts a whole machine (a Root and every Root joined to it by bearings and suspensions), switches
// its gravity off and holds it: each body and its Root's TransformHack go kinematic, and the tool
// moves and turns the TransformHack objects, which drag the bodies after them. A tap drops it again.
class GravityTool final : public IBuildTool {
public:
    using BodyAndTransform = std::pair<Ref<Rigidbody>, Ref<Transform>>;
    static constexpr float kReach = 8.0f;
    static constexpr const char* kSeatedMessage = "Don't delete other players please";
    static constexpr const char* kNotLoadedMessage = "Wait until it is fully loaded";

    GravityTool();
    ~GravityTool() override;
    // The single instance; none before the first tool is made or after it is gone.
    static GravityTool* Instance() { return instance_; }

    Ref<GameObject> ToolObject;
    Ref<GameObject> GuiPanel;
    Ref<GameObject> GravityToolOpenButton;
    Ref<Transform> ViewTransform;
    int GravityToolLayerMask = Physics::DefaultRaycastLayers;
    std::vector<BodyAndTransform> LiftedBodies;
    Ref<Transform> CenterOfMassOfStoppedObjects;
    Ref<AudioSource> ToolAudio;
    std::shared_ptr<AudioClip> GravityOffSound;
    std::shared_ptr<AudioClip> GravityOnSound;
    float RiseSpeed = 1.0f;

    void Enter(const std::string& itemData) override;
    void FixedTick() override {}
    void Use() override;
    void Exit() override;
    void Tick() override;

    void TrackRigidbody(Rigidbody& body);
    bool IsLifted(const Rigidbody* body) const;
    void MoveLifted(const Vector3& displacement);
    // Turns the held machine about the pivot; nothing until the rise after the last tap has ended.
    void ApplyForce(const Vector3& axis, float angleDeg);
    // After a held machine came apart: only its largest piece (the later on a tie) stays held.
    void SeparateControl();
    bool IsLifting() const { return !LiftedBodies.empty(); }

    // Handlers of "StopRigidbody", "SaveBlueprint" and "DeleteLiftedObject" (while current).
    void LiftMachine(Rigidbody& body);
    void DeleteLifted();
    void CenterPivot();

private:
    void StopLifting();
    void UnfreezeAll();
    std::vector<std::string> LiftedRootGuids() const;
    void Announce(const char* event) const;
    void CollectComponent(size_t index, std::vector<bool>& taken, std::vector<size_t>& piece) const;
    static void SetActive(const Ref<GameObject>& object, bool active);

    static inline GravityTool* instance_ = nullptr;
    float liftTime_ = -1000.0f;
    float riseDuration_ = 1.0f;
    Subscription saveSub_, stopSub_, deleteSub_;
};
