/*
 * Builds the character figures, the held tools and the name text from code and registers a builder
 * for each under its resource path. A figure grows as a tree of bones from the hips, and each bone
 * is entered in the Animator as it is made, because the spine and rig components look bones up
 * there and not by name. The tool set is a CharacterTools component wired to hidden models and to
 * grip points for the hands. Positions are local to the parent, so moving one bone shifts all that
 * hangs below it.
 */
#include "player/characters/CharacterTemplates.h"

#include <memory>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "player/characters/NicknameTag.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharacterIK.h"
#include "player/characters/CharacterInfo.h"
#include "player/characters/CharacterSpineModifier.h"
#include "player/characters/CharacterTools.h"
#include "player/characters/FigureRig.h"
#include "player/characters/IKLook.h"

namespace {

// Makes a new material on each call; parts built from the same result share it, so recolouring
// that material recolours them all.
std::shared_ptr<Material> Paint(const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

// A box of `size` hanging from its bone: its centre at `offset` in the bone's frame.
void Box(Transform* bone, const Vector3& size, const Vector3& offset, const std::shared_ptr<Material>& material) {
    // The mesh gets a child object of its own, so its offset moves the box without moving the
    // bone's pivot or the bones below it.
    GameObject* mesh = GameObject::Create("Mesh", bone);
    mesh->transform()->SetLocalPosition(offset);
    mesh->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube(size));
    mesh->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

Transform* Bone(const char* name, Transform* parent, const Vector3& local, Animator* animator, HumanBodyBones bone) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform()->SetLocalPosition(local);
    // This entry is what GetBoneTransform later answers with; a bone left out here would leave
    // FigureRig or the spine modifier without its joint.
    animator->SetBoneTransform(bone, obj->transform());
    return obj->transform();
}

}  // namespace

// Puts one figure together: the root with its info and animator, the legs, the upper body, then
// the components that drive them. The animator has to exist before the first bone, since Bone
// writes into it. The root is named after the entry's id because CharacterInfo::Id reads that name
// back.
GameObject* CharacterTemplates::BuildFigure(const CharacterEntry& e) {
    GameObject* root = GameObject::Create(e.Id);
    root->AddComponent<CharacterInfo>()->Name = e.Name;
    Animator* a = root->AddComponent<Animator>();
    const auto shirt = Paint(e.Shirt), trousers = Paint(e.Trousers), skin = Paint(e.Skin);
    Transform* r = root->transform();

    // About 1.8 m tall, feet on the origin, facing +Z.
    Transform* hips = Bone("Hips", r, {0, 0.95f, 0}, a, HumanBodyBones::Hips);
    Box(hips, {0.34f, 0.14f, 0.2f}, {0, 0, 0}, trousers);
    // Side -1 is the left and 1 the right, so 0.1 * side puts the left leg at x = -0.1 while the
    // figure faces +Z.
    for (int side : {-1, 1}) {
        const bool left = side < 0;
        Transform* upper = Bone(left ? "LeftUpperLeg" : "RightUpperLeg", hips, {0.1f * side, -0.05f, 0}, a,
                                left ? HumanBodyBones::LeftUpperLeg : HumanBodyBones::RightUpperLeg);
        // The box centre lies half the thigh's length below the hip joint, so the box runs from
        // the joint exactly to the knee at -0.42. The shin and the arm boxes follow the same
        // pattern; change a length and the next bone's offset must change with it.
        Box(upper, {0.14f, 0.42f, 0.16f}, {0, -0.21f, 0}, trousers);
        Transform* lower = Bone(left ? "LeftLowerLeg" : "RightLowerLeg", upper, {0, -0.42f, 0}, a,
                                left ? HumanBodyBones::LeftLowerLeg : HumanBodyBones::RightLowerLeg);
        Box(lower, {0.12f, 0.42f, 0.14f}, {0, -0.21f, 0}, trousers);
        Transform* foot = Bone(left ? "LeftFoot" : "RightFoot", lower, {0, -0.42f, 0}, a,
                               left ? HumanBodyBones::LeftFoot : HumanBodyBones::RightFoot);
        // The ankle stands at 0.95 - 0.05 - 0.42 - 0.42 = 0.06, and the box reaches 0.06 below it,
        // which puts the sole at height 0. The forward shift of 0.06 leaves more foot before the
        // ankle than behind it.
        Box(foot, {0.12f, 0.06f, 0.26f}, {0, -0.03f, 0.06f}, trousers);
    }
    // The upper body hangs in a frame turned a quarter about y, so the spine's own z axis points to
    // the figure's left: the spine modifier's z angles then bend it forwards and back, not sideways.
    // Below it, lengths read (forward, up, left) of the figure.
    GameObject* frame = GameObject::Create("SpineFrame", hips);
    frame->transform()->SetLocalPosition({0, 0.1f, 0});
    frame->transform()->SetLocalRotation(Quaternion::Euler(0, -90, 0));
    // The spine starts without rotation of its own. The quarter turn belongs in the frame above,
    // because the spine modifier overwrites the spine's local rotation and would wipe it out here.
    Transform* spine = Bone("Spine", frame->transform(), {0, 0, 0}, a, HumanBodyBones::Spine);
    Box(spine, {0.2f, 0.2f, 0.36f}, {0, 0.1f, 0}, shirt);
    Transform* chest = Bone("Chest", spine, {0, 0.2f, 0}, a, HumanBodyBones::Chest);
    Box(chest, {0.22f, 0.26f, 0.4f}, {0, 0.13f, 0}, shirt);
    Transform* neck = Bone("Neck", chest, {0, 0.28f, 0}, a, HumanBodyBones::Neck);
    Box(neck, {0.1f, 0.08f, 0.1f}, {0, 0.04f, 0}, skin);
    Transform* head = Bone("Head", neck, {0, 0.08f, 0}, a, HumanBodyBones::Head);
    // The head bone is at 0.95 + 0.1 + 0.2 + 0.28 + 0.08 = 1.61, so this box ends at 1.61 + 0.25 =
    // 1.86.
    Box(head, {0.24f, 0.25f, 0.22f}, {0.01f, 0.125f, 0}, skin);
    // Wider than the head on all sides and sunk a little into it: the helmet spans 1.83 to 1.91,
    // overlapping the top 0.03 of the head so that no gap shows.
    if (e.HasHelmet) Box(head, {0.28f, 0.08f, 0.26f}, {0.01f, 0.26f, 0}, Paint(e.Helmet));
    for (int side : {-1, 1}) {
        const bool left = side < 0;
        // The figure's left is this frame's +z.
        Transform* upper = Bone(left ? "LeftUpperArm" : "RightUpperArm", chest, {0, 0.24f, -0.25f * side}, a,
                                left ? HumanBodyBones::LeftUpperArm : HumanBodyBones::RightUpperArm);
        // The shoulder is 0.25 out from the middle and this box is 0.1 wide, so its inner face at
        // 0.2 just meets the side of the 0.4 wide chest.
        Box(upper, {0.1f, 0.28f, 0.1f}, {0, -0.14f, 0}, shirt);
        Transform* lower = Bone(left ? "LeftLowerArm" : "RightLowerArm", upper, {0, -0.28f, 0}, a,
                                left ? HumanBodyBones::LeftLowerArm : HumanBodyBones::RightLowerArm);
        Box(lower, {0.09f, 0.26f, 0.09f}, {0, -0.13f, 0}, skin);
        Transform* hand = Bone(left ? "LeftHand" : "RightHand", lower, {0, -0.26f, 0}, a,
                               left ? HumanBodyBones::LeftHand : HumanBodyBones::RightHand);
        // The wrist hangs at 1.49 - 0.28 - 0.26 = 0.95, level with the hips.
        Box(hand, {0.05f, 0.1f, 0.08f}, {0, -0.05f, 0}, skin);
    }

    root->AddComponent<CharacterIK>();
    root->AddComponent<IKLook>();
    // The animator is handed over directly, while Spine stays unset and is found from the bone
    // table in the modifier's Start.
    root->AddComponent<CharacterSpineModifier>()->Animator = a;
    root->AddComponent<FigureRig>();
    return root;
}

// Builds the tool models and fills in the references and poses that CharacterTools works from. Its
// CharacterIK and Animator are not set here; CharacterTools tests both before use, so the set also
// works without them.
GameObject* CharacterTemplates::BuildTools() {
    GameObject* root = GameObject::Create("Tools");
    CharacterTools* tools = root->AddComponent<CharacterTools>();
    Transform* r = root->transform();
    auto model = [&](const char* name, const Vector3& size, const Color& c) {
        GameObject* obj = GameObject::Create(name, r);
        // The models share one place, which works because CharacterTools shows one at a time.
        obj->transform()->SetLocalPosition({0.25f, 0.1f, 0.35f});
        Box(obj->transform(), size, {0, 0, 0}, Paint(c));
        // Starts hidden; OnToolChanged switches on the model that is needed.
        obj->SetActive(false);
        return obj;
    };
    // A grip is an empty child of its tool, so a hand target follows the tool as it moves or
    // tilts.
    auto grip = [](GameObject* owner, const char* name, const Vector3& local) {
        GameObject* g = GameObject::Create(name, owner->transform());
        g->transform()->SetLocalPosition(local);
        return g->transform();
    };
    tools->ConnectTool = model("ConnectTool", {0.06f, 0.06f, 0.3f}, Color(0.2f, 0.6f, 1.0f, 1));
    tools->HammerTool = model("HammerTool", {0.05f, 0.05f, 0.4f}, Color(0.5f, 0.35f, 0.2f, 1));
    // The hammer carries its own animator, on which CharacterTools::OnToolUsed plays the hit.
    tools->HammerTool->AddComponent<Animator>();
    tools->Paint = model("Paint", {0.14f, 0.18f, 0.14f}, Color(0.8f, 0.8f, 0.8f, 1));
    tools->GravityTool = model("GravityTool", {0.1f, 0.12f, 0.4f}, Color(0.3f, 0.3f, 0.35f, 1));
    tools->PotatoGun = model("PotatoGun", {0.1f, 0.1f, 0.6f}, Color(0.35f, 0.45f, 0.2f, 1));
    tools->ConnectToolRightHandTarget = grip(tools->ConnectTool.get(), "RightGrip", {0, 0, -0.1f});
    // The hammer is 0.4 long and runs from z = -0.2 to 0.2, so the right hand holds it 0.05 from
    // the rear end and the left hand 0.13 further forward.
    tools->HammerRightHandTarget = grip(tools->HammerTool.get(), "RightGrip", {0, 0, -0.15f});
    tools->HammerLeftHandTarget = grip(tools->HammerTool.get(), "LeftGrip", {0, 0, -0.02f});
    tools->PaintRightHandTarget = grip(tools->Paint.get(), "RightGrip", {0, 0.1f, 0});
    tools->GravityToolRightHandTarget = grip(tools->GravityTool.get(), "RightGrip", {0, -0.05f, -0.1f});
    tools->PotatoGunRightHandTarget = grip(tools->PotatoGun.get(), "RightGrip", {0, -0.05f, -0.2f});
    tools->PotatoGunLeftHandTarget = grip(tools->PotatoGun.get(), "LeftGrip", {0, -0.05f, 0.15f});
    tools->StandRotation = Quaternion::identity;
    // Crouched, the set pitches by 20 degrees and drops by 0.1; CharacterTools::Update applies
    // these values.
    tools->CrouchRotation = Quaternion::Euler(20, 0, 0);
    tools->PosYStand = 0.0f;
    tools->PosYCrouch = -0.1f;
    return root;
}

GameObject* CharacterTemplates::BuildNicknameCanvas() {
    GameObject* root = GameObject::Create("NicknameCanvas");
    // On the root of a standing figure this is 0.19 above the top of the helmet at 1.91.
    root->transform()->SetLocalPosition({0, 2.1f, 0});
    TextMesh* text = root->AddComponent<TextMesh>();
    text->characterSize = 0.05f;
    text->anchor = TextAnchor::MiddleCenter;
    root->AddComponent<NicknameTag>();
    return root;
}

void CharacterTemplates::Register() {
    for (const CharacterEntry& e : CharacterCatalogue::Entries()) {
        // The builder keeps this copy of the entry, so it does not depend on the loop's reference
        // when it runs.
        const CharacterEntry entry = e;
        // The same prefix and id make up the path that the preview and CharactersManager load, so
        // the key must keep this form.
        Resources::Register(std::string(CharacterCatalogue::kResourcePrefix) + e.Id, [entry] { return BuildFigure(entry); });
    }
    Resources::Register(std::string(kToolsPath), [] { return BuildTools(); });
    Resources::Register(std::string(kNicknameCanvasPath), [] { return BuildNicknameCanvas(); });
}
