#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/character/FallTracker.h"

class Animator;
class CharacterController;
class FootstepSounds;
class HeadBob;
class Ladder;
class Rigidbody;
class SmartInputManager;

// The local player's body: moves an upright capsule every physics step from the input manager's
// values (walk, run, crouch, jump, ladders, falling under amplified gravity), turns the body and
// its camera from the look input every frame, and drives the character model's animator, the step
// sounds and the head bob. Created, it loads the chosen character model under the body and
// announces the local player.
class FirstPersonController final : public Behaviour {
public:
    static constexpr float kResetBelowHeight = -70.0f;  // a body below this is put back at kResetPosition
    static inline const Vector3 kResetPosition{0, 70, 0};
    static constexpr float kFactorDeadZone = 0.0001f;

    bool canWalk = true;
    float walkSpeed = 4.25f;
    float backwardsSpeed = 0.6f;
    float sidewaysSpeed = 0.7f;
    float inAirSpeed = 0.35f;
    bool canRun = true;
    float runSpeed = 8.75f;
    bool canCrouch = true;
    float crouchSpeed = 0.45f;
    float crouchHeight = 1.25f;
    bool canJump = true;
    float jumpForce = 5.0f;
    bool canClimb = true;
    float climbingSpeed = 0.8f;
    bool useHeadBob = true;
    float posForce = 0.65f;
    float tiltForce = 0.85f;
    float gravityMultiplier = 2.0f;
    float fallingDistanceToDamage = 3.0f;
    float fallingDamageMultiplier = 3.5f;
    std::string damageFunction = "TakeDamage";  // the notification's name; its receivers implement IDamageReceiver
    float stepInterval = 0.5f;
    float lookSmooth = 1.0f;
    float maxLookAngleY = 65.0f;
    Vector3 cameraOffset{0, 1, 0};
    Vector2 lookRotation;  // yaw (x), pitch (y), degrees
    int groundMask;        // layers the ground and headroom probes see (all but the player's own)
    Ref<::Animator> Animator;

    // Raised with the new state whenever the crouched state changes; ends with the token.
    [[nodiscard]] CallbackToken AddCrouchedChangedListener(std::function<void(bool)> fn);

    FirstPersonController();
    FirstPersonController(const FirstPersonController&) = delete;

    bool isGrounded() const { return isGrounded_; }
    bool isMoving() const { return isMoving_; }
    bool isRunning() const { return isRunning_; }
    bool isCrouched() const { return isCrouched_; }
    bool isClimbing() const { return isClimbing_; }
    bool isJumping() const { return isJumping_; }
    bool isFalling() const { return fall_.falling(); }
    bool isMoveForward() const { return isMoveForward_; }
    bool crouchTransitionRunning() const { return crouchTransition_; }
    Vector3 velocity() const { return velocity_; }
    float velocitySize() const { return velocitySize_; }
    float speedPercent() const { return speedPercent_; }
    Vector2 deltaPosition() const { return deltaPosition_; }
    float deltaAngle() const { return deltaAngle_; }
    const RaycastHit& floorHit() const { return floorHit_; }
    float floorDistance() const { return floorDistance_; }
    Transform* getTransform() const { return transform(); }
    Vector3 moveVector() const { return moveVector_; }
    float fallDistance() const { return fall_.distance(); }

    void OnJumpInput();
    void ToggleCrouch();
    void DisableController();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

private:
    void LoadCharacter();
    void PhysicsStep();
    void Look();
    void AnalyseVelocity();
    void SetCrouched(bool crouched);
    Routine CrouchRoutine(float targetHeight, Vector3 targetCenter);
    void SendDamage(int damage);
    void ApplyPushes();

    struct Push {
        Ref<Rigidbody> body;
        Vector3 point, direction;
    };
    std::vector<Push> pushes_;
    bool moving_ = false;

    Ref<SmartInputManager> input_;
    Ref<CharacterController> capsule_;
    Ref<FootstepSounds> footsteps_;
    Ref<HeadBob> headBob_;
    Ref<Transform> camera_;
    Ref<Ladder> ladder_;
    std::vector<Ref<Ladder>> ladders_;  // ladder triggers the capsule is in, last entered last

    float standingHeight_ = 2.0f;
    Vector3 standingCenter_;
    Vector3 moveVector_;
    CollisionFlags lastFlags_ = CollisionFlags::None;
    bool previouslyGrounded_ = true;
    bool jumpRequested_ = false;
    bool crouchTransition_ = false;
    FallTracker fall_;
    float nextStep_ = 0.0f;
    float forwardFactor_ = 0.0f, sidewaysFactor_ = 0.0f;
    Quaternion nativeRotation_;

    bool isGrounded_ = false, isMoving_ = false, isRunning_ = false, isCrouched_ = false, isClimbing_ = false,
         isJumping_ = false, isMoveForward_ = true;
    Vector3 velocity_;
    float velocitySize_ = 0, speedPercent_ = 0;
    Vector2 deltaPosition_;
    float deltaAngle_ = 0;
    RaycastHit floorHit_;
    float floorDistance_ = 0;
    float targetSpeed_ = 0;

    struct CrouchListener {
        uint64_t id;
        std::function<void(bool)> fn;
    };
    // Shared with the listeners' tokens, which may outlive this component.
    std::shared_ptr<std::vector<CrouchListener>> crouchListeners_ = std::make_shared<std::vector<CrouchListener>>();
    uint64_t nextListenerId_ = 1;
};
