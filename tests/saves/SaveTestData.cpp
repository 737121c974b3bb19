/*
 * Builds the shared fixtures of the save tests: a small level filled in by hand and a fresh
 * temporary folder. The level is assembled from the inside out, with parts completed first and
 * then copied into their Root, and each Root into the save. Its GUIDs refer to one another, and
 * other tests compare against its values, so a change here has to be followed there.
 */
#include "SaveTestData.h"

#include <atomic>
#include <filesystem>
#include <random>

#include <unistd.h>

LevelSave SmallLevelSave() {
    LevelSave save;
    save.Version = 5;
    save.MapName = "BigWorld";
    save.PlayerPosition = {-5.397392f, 0.0798565149f, 20.0f};
    // A quarter turn about the y axis: 0.7071068 is both the sine and the cosine of 45 degrees.
    // The other rotations written {0, 0, 0, 1} are no turn at all.
    save.PlayerRotation = {0, 0.7071068f, 0, 0.7071068f};
    save.QuickAccess = {-1, 0, 33};

    RootSave ground;
    ground.GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    MultiblockSave sw;
    sw.GUID = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    sw.Position = {0.25f, 0.25f, 0.25f};
    sw.Rotation = {0, 0, 0, 1};
    sw.ItemType = ItemType::Switch;
    sw.IsGrounded = true;
    sw.Switch = SwitchSave{true, 1};
    // The GUID in the list is that of the gate's own connection below; this pair is the wire from
    // switch to gate, so the two strings must stay equal.
    sw.Connection = ConnectionSave{ItemType::Switch, "16fd2706-8baf-433b-82eb-8c7fada847da",
                                   {"e02fd0e4-00fd-090a-ca30-0d00a0038ba0"}, 0};
    sw.Colors = {Color(1, 0.5f, 0, 1)};
    MultiblockSave gate;
    gate.GUID = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
    gate.Position = {1.25f, 0.25f, 0.25f};
    gate.Rotation = {0, 0, 0, 1};
    gate.ItemType = ItemType::LogicAnd;
    gate.Logic = LogicSave{true};
    gate.Connection = ConnectionSave{ItemType::LogicAnd, "e02fd0e4-00fd-090a-ca30-0d00a0038ba0", {}, 1};
    DecorationSave tile;
    tile.ItemType = ItemType::SquareTile;
    tile.LocalPosition = {0, 0.26f, 0};
    tile.LocalRotation = {0, 0, 0, 1};
    tile.Colors = {Color(0.1f, 0.2f, 0.3f, 1)};
    gate.Decorations = {tile};
    // The list copies both parts, so anything set on `sw` or `gate` after this line would not
    // reach the level.
    ground.Multiblocks = {sw, gate};
    BearingSave bearing;
    bearing.BlockPoint = {2, 0, -1};
    bearing.Position = {0, 0.25f, 0};
    bearing.Rotation = {0, 0, 0, 1};
    bearing.Multiplier = 1;
    bearing.Index = -1;
    bearing.Side = 0;
    bearing.Color = Color(0.956862748f, 0.956862748f, 0.956862748f, 1);
    bearing.Connection = ConnectionSave{ItemType::Bearing, "a3bb189e-8bf9-3888-9912-ace4e6543002", {}, 0};
    // The GUID of the dynamic Root below, which ties the bearing to the Root that hangs on it.
    bearing.UpJointGUID = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    ground.Bearings = {bearing};
    save.GroundRoot = ground;

    RootSave dyn;
    dyn.GUID = "b5f6e7d8-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    dyn.Position = {1.0f, 0.75f, -0.5f};
    dyn.Rotation = {0, 0, 0, 1};
    dyn.Mass = 20;
    MultiblockSave wood;
    wood.GUID = "c1d2e3f4-a5b6-4c7d-8e9f-a0b1c2d3e4f5";
    wood.Position = {0.25f, 0.25f, 0.25f};
    wood.Rotation = {0, 0, 0, 1};
    wood.ItemType = ItemType::WoodBlock;
    MultiblockSave mod;
    mod.GUID = "d4e5f6a7-b8c9-4dae-8f01-234567890abc";
    mod.Position = {0.75f, 0.25f, 0.25f};
    mod.Rotation = {0, 0, 0, 1};
    mod.ItemType = ItemType::SimpleModBlock;
    SimpleModBlockSave modSave;
    modSave.uuid = "lamp-1";
    modSave.modname = "Lamp";
    // The line break and the quotes force the JSON writer to escape.
    modSave.modinfo = "Lamps\n1.0 : \"ann\"";
    modSave.dataInt = SaveDictionary<int32_t>{{"count", 3}};
    // An empty dictionary that is set, next to filled ones, covers the case of no entries.
    modSave.dataString = SaveDictionary<std::string>{};
    modSave.dataBoolean = SaveDictionary<bool>{{"lit", true}};
    // Here and in the vector below, very small and large floats exercise numbers with an exponent.
    modSave.dataFloat = SaveDictionary<float>{{"level", 1E-05f}};
    modSave.dataVector3 = SaveDictionary<Vector3>{{"dir", Vector3(0, -5.421011E-20f, 1E+07f)}};
    modSave.scale = 1;
    modSave.mesh = "lamp.obj";
    mod.SimpleModBlock = modSave;
    mod.Connections = {ConnectionSave{ItemType::SimpleModBlock, "f0e1d2c3-b4a5-4697-8877-665544332211", {}, 0}};
    MultiblockSave timer;
    timer.GUID = "0a1b2c3d-4e5f-4a6b-8c7d-8e9f0a1b2c3d";
    timer.Position = {0.25f, 0.75f, 0.25f};
    timer.Rotation = {0, 0, 0, 1};
    timer.ItemType = ItemType::Timer;
    timer.Timer = TimerSave{false, {true, false}, 2};
    // The order counts: the Python check looks for the mod block at index 1.
    dyn.Multiblocks = {wood, mod, timer};
    JointSave joint;
    joint.Anchor = {0.25f, 0, 0.25f};
    joint.Axis = {0, 1, 0};
    joint.ConnectedAnchor = {1.25f, 0.5f, -0.25f};
    joint.SecondaryAxis = {1, 0, 0};
    joint.TargetRotation = {0, 0, 0, 1};
    joint.AngularYMotion = 2;
    // 3.40282347E+38 is the largest finite float, so it must survive being written as text without
    // becoming infinite.
    joint.AngularXDrive = {0, 10, 3.40282347E+38f};
    joint.AngularYZDrive = {0, 0, 3.40282347E+38f};
    joint.NewInfo = true;
    joint.ProjectionMode = 1;
    dyn.Joint = joint;
    // Names the wood block of this same Root by its GUID.
    dyn.MultiblockAttachedToBearingGUID = "c1d2e3f4-a5b6-4c7d-8e9f-a0b1c2d3e4f5";
    dyn.SavedAnchor = {0, 1.86264493E-09f, 0};
    dyn.RelativePosition = {1.0f, 0.75f, -0.5f};
    dyn.RelativeRotation = {0, 0, 0, 1};
    save.DynamicRoots = {dyn};
    return save;
}

// The process id separates test programs running at once, the counter separates calls within one
// program, and the random number guards against a folder left behind by an earlier process with
// the same id.
std::string MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("brickmor-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                      "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}
