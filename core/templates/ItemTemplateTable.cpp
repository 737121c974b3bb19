/*
 * Holds every item's template as data and looks a template up by item type. Small helpers build
 * parts, points and markers as values, wrappers such as Dynamic or Under change one aspect of a
 * part, and MakeTable combines them into one row per item. ItemTemplateTable runs MakeTable once,
 * on the first call, and keeps the result; FindItemTemplateSpec searches that same table, so the
 * pointers it returns stay good for the rest of the program. Nothing here creates game objects: a
 * row only describes what ItemTemplateBuilder will build.
 */
#include "core/templates/ItemTemplateTable.h"

#include <string>

#include "engine/math/Mathf.h"

namespace {

using enum PartShape;
using R = PaintRole;

// These three leave onPart unset, so the collider belongs to the item's root rather than to the
// part's own child object. A part that needs its own collider object has to say so, as kProxiedBox
// does.
constexpr ColliderSpec kBox{ColliderKind::Box};
constexpr ColliderSpec kHull{ColliderKind::Convex};
constexpr ColliderSpec kBall{ColliderKind::Sphere};
// On the part with a proxy to its item: the look-at finds a suspension's parts through the proxy.
constexpr ColliderSpec kProxiedBox{.kind = ColliderKind::Box, .onPart = true};
// Edge of one grid cell. With the origin at the centre of the first cell, that cell runs from
// -0.25 to 0.25 on each axis, and the hand-written positions in the rows below rely on it.
// Changing only this constant would resize CellBody and leave the literal numbers behind.
constexpr float kCell = 0.5f;

// ---- small builders for the rows ----

PartSpec Part(std::string_view name, PartShape shape, Vector3 size, Vector3 position, Look look,
              ColliderSpec collider = {}, R paint = R::None, Vector3 euler = {}) {
    // Fields not named here keep PartSpec's defaults, and the wrappers below set them afterwards
    // on the returned value. The parameters used least often come last, so a turned part without
    // collider or paint has to spell out {} and R::None before its angles, as the engine's pulley
    // does. The name is held as a view: pass a literal or a string with static lifetime.
    return {.name = name, .shape = shape, .size = size, .position = position, .euler = euler, .look = look,
            .paint = paint, .collider = collider};
}

// Keeps the part out of the merged meshes, so that it stays an object of its own. Needed for
// whatever is moved, recoloured or switched at run time; a part without it may be merged with its
// neighbours and can no longer be changed alone.
PartSpec Dynamic(PartSpec p) {
    p.dynamic = true;
    return p;
}

// For effects that start switched off. It sets dynamic as well, because a part that is shown and
// hidden separately can't be baked into a merged mesh. Wrapping the argument in Dynamic too would
// change nothing.
PartSpec Hidden(PartSpec p) {
    p.dynamic = true;
    p.active = false;
    return p;
}

// Gives the part its own paint surface number. Painted parts that share a number share one colour;
// the cab uses 0 for its frame and 1 for its glass, and each strobe has its own.
PartSpec Group(PartSpec p, int group) {
    p.paintGroup = group;
    return p;
}

// Hangs the part below another object of the same row, found by name; the parent may be a marker,
// as "Knob" is for the switch. Position and angles are then laid out in the parent's frame, not
// the item's. Renaming the parent means changing each row entry that names it.
PartSpec Under(PartSpec p, std::string_view parent) {
    p.parent = parent;
    return p;
}

// Picks the cheapest collider that fits the shape: boxes and spheres have an exact match, and
// every other shape (Cylinder, Wedge, Inner, Corner) falls through to a convex hull. A new shape
// gets the hull too unless a case is added here.
ColliderSpec HullFor(PartShape shape) {
    return shape == Box ? kBox : shape == Sphere ? kBall : kHull;
}

// One full cell of a shape.
std::vector<PartSpec> CellBody(PartShape shape, Look look, R paint = R::None) {
    // One part named "Body" that fills the cell from face to face. It suits one-cell items only;
    // longer or wider ones, such as GlassCab2, write out their own size and centre.
    return {Part("Body", shape, {kCell, kCell, kCell}, {}, look, HullFor(shape), paint)};
}

// A wheel turning about the item's up axis (the axis of the bearing it sits on).
std::vector<PartSpec> WheelParts(float radius, float width, bool paintableHub) {
    // A cylinder's length runs along Y, so size is {diameter, width, diameter}. The hub takes
    // radius as its diameter, half of the tyre's, and is 0.04 longer, so it shows 0.02 on either
    // side instead of flickering in the tyre's end faces. For radius 0.5 and width 0.35 the tyre
    // is 1.0 across and the hub 0.5 across and 0.39 long. Only the tyre is given a collider.
    return {
        Part("Tyre", Cylinder, {2 * radius, width, 2 * radius}, {}, Look::Rubber, kHull),
        Part("Hub", Cylinder, {radius, width + 0.04f, radius}, {}, paintableHub ? Look::Paint : Look::Metal, {},
             paintableHub ? R::Secondary : R::None),
    };
}

// The four faces around the wheel's axis. Up and Bottom are left out, so a wheel can still be
// mounted by one end and carry something on the other. This vector is built during start-up and
// copied by MakeTable, so the table must not be requested from another file's static initialiser,
// which might run earlier.
const std::vector<BlockSide> kTread{BlockSide::Left, BlockSide::Right, BlockSide::Back, BlockSide::Forward};

// Pipe arms from the cell centre to its faces, 0.25 long.
std::vector<PartSpec> PipeArms(std::initializer_list<BlockSide> sides) {
    std::vector<PartSpec> parts;
    // The ball hides the gap where arms meet at an angle. At 0.22 it is slightly thicker than the
    // 0.2 arms, so their inner ends disappear inside it.
    parts.push_back(Part("Joint", Sphere, {0.22f, 0.22f, 0.22f}, {}, Look::Metal));
    for (BlockSide side : sides) {
        Vector3 dir, euler;
        // Cylinders stand along Y, so Up and Bottom need no turn; arms along X turn 90 degrees
        // about Z and arms along Z turn 90 degrees about X. The sign of the turn doesn't matter,
        // since a cylinder looks the same from either end.
        switch (side) {
            case BlockSide::Up: dir = {0, 1, 0}; break;
            case BlockSide::Bottom: dir = {0, -1, 0}; break;
            case BlockSide::Left: dir = {-1, 0, 0}; euler = {0, 0, 90}; break;
            case BlockSide::Right: dir = {1, 0, 0}; euler = {0, 0, 90}; break;
            case BlockSide::Back: dir = {0, 0, -1}; euler = {90, 0, 0}; break;
            case BlockSide::Forward: dir = {0, 0, 1}; euler = {90, 0, 0}; break;
        }
        // An arm 0.25 long centred 0.125 out runs from the cell centre exactly to the face at
        // 0.25, so it meets the arm of a pipe in the next cell. The size is given before rotation,
        // with the length in Y. The part is named after its side, so listing a side twice would
        // give two children of the same name.
        parts.push_back(Part(BlockSideName(side), Cylinder, {0.2f, 0.25f, 0.2f}, dir * 0.125f, Look::Metal, kBox,
                             R::None, euler));
    }
    return parts;
}

// Takes signals in. The limit of 10 is what every receiver in the table uses, while Sender below
// is set to 1.
PointSpec Receiver(Vector3 position, int limit = 10) {
    return {.position = position, .receiver = true, .limit = limit};
}
PointSpec Sender(Vector3 position) { return {.position = position, .sender = true, .limit = 1}; }
// For items that take signals in and give one out through the same point, such as the logic gates
// and the timer. It carries the receiver's limit of 10, not the sender's 1.
PointSpec Both(Vector3 position) { return {.position = position, .sender = true, .receiver = true, .limit = 10}; }
// Seats, cameras, TVs: points that join by their own rules, not by on/off signals.
PointSpec Plain(Vector3 position, int limit = 1) { return {.position = position, .limit = limit}; }

// An empty, named transform: a place and direction for the item's device to use, such as a muzzle
// or a seat position. The name is the link between the row and the code that looks for it, so
// treat it as an identifier.
MarkerSpec Marker(std::string_view name, Vector3 position, Vector3 euler = {}) {
    return {.name = name, .position = position, .euler = euler};
}
// A text marker with no rotation. Callers place it a few thousandths in front of a -Z face so that
// it isn't buried: -0.256 against a body face at -0.25. A label that has to lie flat needs its
// angles written out, as in LogicGate.
MarkerSpec Text(std::string_view name, Vector3 position, std::string_view text = {}) {
    return {.name = name, .position = position, .kind = MarkerKind::Text, .text = text};
}
// Lights start inactive, so a freshly placed item is dark until something switches them on. With a
// parent, position and angles are relative to that object and the light moves with it, as in the
// beacon.
MarkerSpec Lamp(std::string_view name, Vector3 position, Vector3 euler, std::string_view parent = {}) {
    return {.name = name, .position = position, .euler = euler, .kind = MarkerKind::Light, .parent = parent,
            .active = false};
}

// Fills a box of cells, x running fastest, then z, then y. Cells(2, 1, 2) gives (0,0,0), (1,0,0),
// (0,0,1), (1,0,1). The origin therefore comes first, as ItemTemplateSpec requires, provided that
// all three sizes are at least 1; a zero size gives an empty list. The box grows towards +X, +Y
// and +Z only.
std::vector<Point> Cells(int sx, int sy, int sz) {
    std::vector<Point> cells;
    for (int y = 0; y < sy; ++y)
        for (int z = 0; z < sz; ++z)
            for (int x = 0; x < sx; ++x) cells.emplace_back(x, y, z);
    return cells;
}

// Takes the first list by value and appends to that copy, so joining a list to itself works. T is
// deduced from the first argument alone, which is why callers can pass a plain braced list as the
// second.
template <class T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The body spans y -0.25 to -0.05, a low slab standing on the cell's bottom face. The label lies
// at -0.049, just above the top, and is turned 90 degrees about X to lie flat on it. All gates
// share this shape, and so does the timer, so a change here shows on each of them; they differ in
// type, path and label.
ItemTemplateSpec LogicGate(ItemType type, std::string_view path, std::string_view label) {
    return {.type = type,
            .templateName = path,
            .parts = {Dynamic(Part("Body", PartShape::Box, {0.5f, 0.2f, 0.5f}, {0, -0.15f, 0}, Look::Screen, kBox))},
            .points = {Both({0, -0.02f, 0.15f})},
            .markers = {{.name = "Label", .position = {0, -0.049f, -0.1f}, .euler = {90, 0, 0},
                         .kind = MarkerKind::Text, .text = label}}};
}

// Seats: a seat cell with its back rising into the cell above.
std::vector<PartSpec> SeatParts(bool paintBack) {
    // The cushion's top is at -0.1, where the back begins; the back is 0.6 high and ends at 0.5,
    // inside the second cell (0.25 to 0.75). An item using these parts therefore has to claim cell
    // (0, 1, 0) as well, as both seat rows do. With paintBack false the back is fixed dark metal
    // and only the cushion takes paint.
    return {
        Part("Seat", PartShape::Box, {0.5f, 0.15f, 0.5f}, {0, -0.175f, 0}, Look::Paint, kBox, R::Secondary),
        Part("Back", PartShape::Box, {0.5f, 0.6f, 0.1f}, {0, 0.2f, -0.2f}, paintBack ? Look::Paint : Look::DarkMetal,
             kBox, paintBack ? R::Secondary : R::None),
    };
}

std::vector<MarkerSpec> SeatMarkers() {
    return {Marker("SitPoint", {0, -0.05f, 0}), Marker("FirstPersonCamera", {0, 0.55f, 0.05f})};
}

// A quarter arc rising from the origin cell and bending forward: radius 1 about (0, 0, 1).
std::vector<PartSpec> ArcSegments(Look look) {
    std::vector<PartSpec> parts;
    constexpr int kSegments = 6;
    // Static, because a part keeps only a view of its name; strings local to the call would leave
    // the table with dangling names.
    static const std::string kNames[kSegments] = {"Arc1", "Arc2", "Arc3", "Arc4", "Arc5", "Arc6"};
    for (int i = 0; i < kSegments; ++i) {
        // Each piece covers 15 degrees: the first from 0 to 15, the last from 75 to 90. The end of
        // one is computed like the start of the next, so the chain has no gaps.
        const float a0 = 90.0f * float(i) / kSegments, a1 = 90.0f * float(i + 1) / kSegments;
        // Point on the arc at an angle measured from the origin: 0 gives (0, 0, 0) and 90 gives
        // (0, 1, 1), the centre of cell (0, 2, 2). The curve stays in the plane x = 0.
        const auto at = [](float deg) {
            const float r = deg * Mathf::Deg2Rad;
            return Vector3(0, Mathf::Sin(r), 1 - Mathf::Cos(r));
        };
        const Vector3 p0 = at(a0), p1 = at(a1);
        // The chord between two points on a circle is parallel to the tangent at the middle angle,
        // and at angle d that tangent is (0, cos d, sin d), which is where a turn of d about X
        // takes the box's Y axis. The first piece thus leans 7.5 degrees and the last 82.5.
        const float mid = (a0 + a1) * 0.5f;
        // The length is the chord, about 0.261 for 15 degrees, plus 0.02, so neighbouring boxes
        // overlap by a little at the bends instead of showing a wedge-shaped gap. The centre is
        // the midpoint of the chord, slightly inside the true arc.
        parts.push_back(Part(kNames[i], PartShape::Box, {0.12f, Vector3::Distance(p0, p1) + 0.02f, 0.12f},
                             (p0 + p1) * 0.5f, look, kBox, R::None, {mid, 0, 0}));
    }
    return parts;
}

// Built in a loop rather than as a plain row because its seven elements differ only in number,
// place and paint group. The bar itself is unpainted and carries the item's only collider listed
// here.
ItemTemplateSpec StrobeBar() {
    // Seven strobe elements along a two-cell bar, each its own paint surface and signal input.
    ItemTemplateSpec desc{.type = ItemType::StrobeLights, .templateName = "StrobeLightPrefab", .cells = Cells(2, 1, 1)};
    // Two cells in X reach from -0.25 to 0.75, hence length 1.0 around 0.25. The bar's top is at
    // -0.1, exactly where the strobes' undersides begin.
    desc.parts.push_back(Part("Bar", PartShape::Box, {1.0f, 0.15f, 0.3f}, {0.25f, -0.175f, 0}, Look::DarkMetal, kBox));
    // Both name arrays are static so that the views stored in the parts, points and parent links
    // stay valid as long as the table does.
    static const std::string kStrobes[7] = {"Strobe1", "Strobe2", "Strobe3", "Strobe4", "Strobe5", "Strobe6", "Strobe7"};
    static const std::string kPoints[7] = {"Connection1", "Connection2", "Connection3", "Connection4",
                                           "Connection5", "Connection6", "Connection7"};
    // Element 3 sits at the bar's centre, x 0.25, and the others step 0.14 to either side: element
    // 0 at -0.17, element 6 at 0.67. Being 0.12 wide, they leave gaps of 0.02 and stay within the
    // bar's ends. The index is also the paint group, so the loop order decides which colour number
    // belongs to which strobe.
    for (int i = 0; i < 7; ++i) {
        desc.parts.push_back(Group(Dynamic(Part(kStrobes[i], PartShape::Box, {0.12f, 0.12f, 0.22f},
                                                {0.25f + float(i - 3) * 0.14f, -0.04f, 0}, Look::Paint, {},
                                                R::Secondary)),
                                   i));
        // The point belongs to its strobe, so the same local position serves all seven: 0.1 above
        // the strobe's centre, which is 0.04 above its top. The parent name has to equal the part
        // name pushed just before, and both come from kStrobes[i]. None of the seven is flagged as
        // main.
        PointSpec point = Receiver({0, 0.1f, 0});
        point.name = kPoints[i];
        point.main = false;
        point.parent = kStrobes[i];
        desc.points.push_back(point);
    }
    return desc;
}

std::vector<ItemTemplateSpec> MakeTable() {
    const Vector3 full{kCell, kCell, kCell};
    std::vector<ItemTemplateSpec> t;

    // Plain blocks (drag placement).
    t.push_back({.type = ItemType::WoodBlock, .templateName = "WoodBlockPrefab", .parts = CellBody(Box, Look::Wood)});
    t.push_back({.type = ItemType::StoneBlock, .templateName = "StoneBlockPrefab", .parts = CellBody(Box, Look::Stone)});
    t.push_back({.type = ItemType::GlassBlock, .templateName = "GlassPrefab",
                 .parts = CellBody(Box, Look::Glass, R::Standard)});
    t.push_back({.type = ItemType::MetalBlock, .templateName = "MetalBlockPrefab", .parts = CellBody(Box, Look::Metal)});

    // Wheels: one hub cell; the tread faces take nothing.
    t.push_back({.type = ItemType::Wheel, .templateName = "Wheels/WheelMultiblockPrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.5f, 0.35f, false)});
    // The tyre is 1.5 across, yet the item claims a single 0.5 cell. The cell list tells where the
    // hub sits on the grid, not how much room the wheel needs to turn.
    t.push_back({.type = ItemType::WheelBig, .templateName = "Wheels/BigWheelMultiblockPrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.75f, 0.4f, false)});
    t.push_back({.type = ItemType::WheelMilitary, .templateName = "Wheels/WheelBTRPrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.6f, 0.4f, true)});
    t.push_back({.type = ItemType::WheelPlane, .templateName = "Wheels/WheelPlanePrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.3f, 0.2f, true)});
    t.push_back({.type = ItemType::WheelThin, .templateName = "Wheels/WheelThinPrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.5f, 0.15f, true)});

    // The barrel is 0.8 long around z 0.45, so it ends at 0.85. The Muzzle marker is at 0.86, just
    // outside the barrel's collider, and has no rotation, so its +Z points along the shot. Move
    // the marker and the effect whenever the barrel changes length.
    t.push_back({.type = ItemType::Cannon,
                 .templateName = "CannonPrefab",
                 .cells = {{0, 0, 0}, {0, 0, 1}},
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.3f, 0.5f}, {0, -0.1f, 0}, Look::DarkMetal, kBox),
                           Part("Barrel", Cylinder, {0.18f, 0.8f, 0.18f}, {0, 0.1f, 0.45f}, Look::DarkMetal, kHull,
                                R::None, {90, 0, 0}),
                           Hidden(Part("MuzzleEffect", Sphere, {0.25f, 0.25f, 0.25f}, {0, 0.1f, 0.9f}, Look::Flame))},
                 .points = {Receiver({0, 0.1f, -0.12f})},
                 .markers = {Marker("Muzzle", {0, 0.1f, 0.86f})}});

    // The steering disc is tilted -60 degrees so that its face looks up and back at the driver.
    // The hand targets lie near its rim on both sides, 0.12 from the middle against a radius of
    // 0.15; if the wheel is moved, they must follow. The foot targets, at z 0.35, lie beyond the
    // front of the cell, which ends at 0.25.
    t.push_back({.type = ItemType::DriverSeat,
                 .templateName = "DriverSeatPrefab",
                 .cells = {{0, 0, 0}, {0, 1, 0}},
                 .parts = Join(SeatParts(true),
                               {Dynamic(Part("Steering", Cylinder, {0.3f, 0.03f, 0.3f}, {0, 0.25f, 0.2f},
                                             Look::DarkMetal, {}, R::None, {-60, 0, 0}))}),
                 .points = {Plain({0.18f, -0.08f, 0.18f})},
                 .markers = Join(SeatMarkers(), {Marker("LeftHandTarget", {-0.12f, 0.28f, 0.15f}),
                                                 Marker("RightHandTarget", {0.12f, 0.28f, 0.15f}),
                                                 Marker("LeftFootTarget", {-0.1f, -0.2f, 0.35f}),
                                                 Marker("RightFootTarget", {0.1f, -0.2f, 0.35f})})});

    // Block and head stack without a gap: the block's top and the head's underside are both at
    // 0.15, and the head ends at 0.25, the cell's upper face. The pulley reaches out to x 0.3,
    // past the cell's side, and passes no collider, so it doesn't add to the solid shape.
    t.push_back({.type = ItemType::Engine,
                 .templateName = "EnginePrefab",
                 .parts = {Part("Block", PartShape::Box, {0.5f, 0.4f, 0.5f}, {0, -0.05f, 0}, Look::PaintGray, kBox,
                                R::Secondary),
                           Part("Head", PartShape::Box, {0.3f, 0.1f, 0.3f}, {0, 0.2f, 0}, Look::DarkMetal),
                           Part("Pulley", Cylinder, {0.2f, 0.06f, 0.2f}, {0.27f, 0, 0}, Look::Metal, {}, R::None,
                                {0, 0, 90})},
                 .points = {Receiver({0, 0.28f, 0.12f})}});

    // Jets: thrust along +Z from the nozzle at the back.
    t.push_back({.type = ItemType::Thruster,
                 .templateName = "JetEnginePrefab",
                 .parts = {Part("Casing", Cylinder, {0.4f, 0.5f, 0.4f}, {}, Look::Metal, kHull, R::None, {90, 0, 0}),
                           Dynamic(Part("Nozzle", Cylinder, {0.3f, 0.08f, 0.3f}, {0, 0, -0.27f}, Look::DarkMetal, {},
                                        R::None, {90, 0, 0})),
                           Hidden(Part("FlameEffect", Cylinder, {0.2f, 0.4f, 0.2f}, {0, 0, -0.5f}, Look::Flame, {},
                                       R::None, {90, 0, 0}))},
                 .points = {Receiver({0, 0.23f, 0})},
                 .markers = {Marker("ForceDir", {0, 0, 0})}});

    // A wedge of half height resting on the bottom face: from y -0.25 up to 0.
    t.push_back({.type = ItemType::Flank, .templateName = "FlankPrefab",
                 .parts = {Part("Panel", Wedge, {0.5f, 0.25f, 0.5f}, {0, -0.125f, 0}, Look::Metal, kHull)}});

    // The rails fill the whole height of the cell, so stacked ladders join into one. The rungs are
    // 0.16 apart, and the step to the first rung of the next ladder is 0.18, so the climb stays
    // nearly even.
    t.push_back({.type = ItemType::Ladder,
                 .templateName = "LadderPrefab",
                 .parts = {Part("RailLeft", PartShape::Box, {0.05f, 0.5f, 0.05f}, {-0.2f, 0, 0}, Look::Wood, kBox),
                           Part("RailRight", PartShape::Box, {0.05f, 0.5f, 0.05f}, {0.2f, 0, 0}, Look::Wood, kBox),
                           Part("Rung1", PartShape::Box, {0.4f, 0.04f, 0.04f}, {0, -0.16f, 0}, Look::Wood, kBox),
                           Part("Rung2", PartShape::Box, {0.4f, 0.04f, 0.04f}, {0, 0, 0}, Look::Wood, kBox),
                           Part("Rung3", PartShape::Box, {0.4f, 0.04f, 0.04f}, {0, 0.16f, 0}, Look::Wood, kBox)}});

    // Pipes run out of the face they stand on (their Bottom) and on to the other arms' faces.
    using enum BlockSide;
    t.push_back({.type = ItemType::SmallPipeShort, .templateName = "Pipes/PipeDirectPrefab",
                 .parts = PipeArms({Bottom, Up})});
    t.push_back({.type = ItemType::SmallPipeBend, .templateName = "Pipes/SmallPipeBendPrefab",
                 .parts = PipeArms({Bottom, Forward})});
    t.push_back({.type = ItemType::SmallPipeCorner, .templateName = "Pipes/SmallPipeCornerPrefab",
                 .parts = PipeArms({Bottom, Forward, Right})});
    t.push_back({.type = ItemType::SmallPipeTee, .templateName = "Pipes/SmallPipeTeePrefab",
                 .parts = PipeArms({Bottom, Up, Forward})});

    // The body's top is at -0.05, where the "Knob" marker sits as the pivot. The lever starts at
    // the pivot and is 0.25 long, with the grip at its tip, and since both hang below Knob,
    // turning that one object swings the whole handle. It starts tilted by -45 degrees.
    t.push_back({.type = ItemType::Switch,
                 .templateName = "SwitcherPrefab",
                 .parts = {Dynamic(Part("Body", PartShape::Box, {0.5f, 0.2f, 0.5f}, {0, -0.15f, 0}, Look::Paint, kBox,
                                        R::Secondary)),
                           Dynamic(Under(Part("Lever", Cylinder, {0.06f, 0.25f, 0.06f}, {0, 0.125f, 0}, Look::Metal),
                                         "Knob")),
                           Dynamic(Under(Part("Grip", Sphere, {0.1f, 0.1f, 0.1f}, {0, 0.25f, 0}, Look::DarkMetal),
                                         "Knob"))},
                 .points = {Sender({0.15f, -0.03f, 0.15f})},
                 .markers = {Marker("Knob", {0, -0.05f, 0}, {-45, 0, 0}), Text("IndexText", {0, -0.15f, -0.256f})}});

    // The knob is written out field by field because its collider is a trigger on its own layer
    // and stays on the knob itself, so it moves with it and doesn't block anything. Body and knob
    // are in the same paint group and therefore always have one colour.
    t.push_back({.type = ItemType::PushButton,
                 .templateName = "ButtonPrefab",
                 .parts = {Part("Body", PartShape::Box, {0.5f, 0.2f, 0.5f}, {0, -0.15f, 0}, Look::Paint, kBox,
                                R::Secondary),
                           {.name = "Knob", .shape = Cylinder, .size = {0.3f, 0.1f, 0.3f}, .position = {0, 0, 0},
                            .look = Look::Paint, .paint = R::Secondary,
                            .collider = {.kind = ColliderKind::Box, .trigger = true, .onPart = true,
                                         .layer = "PaintTrigger"},
                            .dynamic = true}},
                 .points = {Sender({0.18f, -0.03f, 0.18f})},
                 .markers = {Text("IndexText", {0, -0.15f, -0.256f})}});

    // "Ray" starts 0.01 in front of the body's +Z face, so that a ray from there doesn't begin
    // inside the sensor's own collider. The 90 degree turn about X points the marker's +Y out of
    // that face, while its +Z points down.
    t.push_back({.type = ItemType::Sensor,
                 .templateName = "SensorPrefab",
                 .parts = {Part("Body", PartShape::Box, {0.5f, 0.3f, 0.5f}, {0, -0.1f, 0}, Look::DarkMetal, kBox),
                           Dynamic(Part("Lamp", Sphere, {0.12f, 0.12f, 0.12f}, {0, 0.08f, 0}, Look::Lamp))},
                 .points = {Sender({0.15f, 0.07f, -0.15f})},
                 .markers = {Marker("Ray", {0, -0.1f, 0.26f}, {90, 0, 0})}});

    // Has no connection points, so it takes no part in signals. The beak passes no collider; body
    // and head provide the solid shape.
    t.push_back({.type = ItemType::Duck,
                 .templateName = "DuckPrefab",
                 .parts = {Part("Body", Sphere, {0.4f, 0.3f, 0.45f}, {0, -0.1f, 0}, Look::Yellow, kBall),
                           Part("Head", Sphere, {0.22f, 0.22f, 0.22f}, {0, 0.12f, 0.12f}, Look::Yellow, kBall),
                           Part("Beak", PartShape::Box, {0.1f, 0.04f, 0.1f}, {0, 0.1f, 0.25f}, Look::Gold)}});

    // Four cells around the centre (0.25, 0.25). The water passes no collider, so things go
    // through it to the basin, whose top is at -0.15; the rims rise to 0 and stand above the water
    // surface at -0.07.
    t.push_back({.type = ItemType::DuckPond,
                 .templateName = "DuckPondPrefab",
                 .cells = Cells(2, 1, 2),
                 .parts = {Part("Basin", PartShape::Box, {1.0f, 0.1f, 1.0f}, {0.25f, -0.2f, 0.25f}, Look::Stone, kBox),
                           Part("Water", PartShape::Box, {0.9f, 0.08f, 0.9f}, {0.25f, -0.11f, 0.25f}, Look::Water),
                           Part("RimBack", PartShape::Box, {1.0f, 0.2f, 0.05f}, {0.25f, -0.1f, -0.225f}, Look::Stone,
                                kBox),
                           Part("RimFront", PartShape::Box, {1.0f, 0.2f, 0.05f}, {0.25f, -0.1f, 0.725f}, Look::Stone,
                                kBox),
                           Part("RimLeft", PartShape::Box, {0.05f, 0.2f, 1.0f}, {-0.225f, -0.1f, 0.25f}, Look::Stone,
                                kBox),
                           Part("RimRight", PartShape::Box, {0.05f, 0.2f, 1.0f}, {0.725f, -0.1f, 0.25f}, Look::Stone,
                                kBox)}});

    // Paintable shaped blocks; sloped faces take nothing.
    t.push_back({.type = ItemType::Cube, .templateName = "Paintable/PaintableBlockPrefab",
                 .parts = CellBody(Box, Look::Paint, R::Secondary)});
    // The bottom, front and two side faces remain open for attaching; the slope lies towards Up
    // and Back. The golden edge and the glass cabs block the same pair, so keep them in step if
    // the wedge mesh is ever turned.
    t.push_back({.type = ItemType::Edge, .templateName = "Paintable/PaintableEdge", .blockedSides = {Up, Back},
                 .parts = CellBody(Wedge, Look::Paint, R::Secondary)});
    t.push_back({.type = ItemType::Inner, .templateName = "Paintable/PaintableInner", .blockedSides = {Up, Left, Back},
                 .parts = CellBody(Inner, Look::Paint, R::Secondary)});
    // Only Bottom stays open: a corner piece can be attached by its base, but nothing can be
    // placed on it.
    t.push_back({.type = ItemType::Corner, .templateName = "Paintable/PaintableCorner",
                 .blockedSides = {Up, Left, Right, Back, Forward}, .parts = CellBody(Corner, Look::Paint, R::Secondary)});

    // The bed lies on the bottom face, from -0.25 to -0.19, and the rails stand directly on it.
    // They run the full cell length, so consecutive pieces form one unbroken track.
    t.push_back({.type = ItemType::RailsLine,
                 .templateName = "RailsPrefab",
                 .parts = {Part("Bed", PartShape::Box, {0.5f, 0.06f, 0.5f}, {0, -0.22f, 0}, Look::Wood, kBox),
                           Part("RailLeft", PartShape::Box, {0.05f, 0.06f, 0.5f}, {-0.15f, -0.16f, 0}, Look::Metal, kBox),
                           Part("RailRight", PartShape::Box, {0.05f, 0.06f, 0.5f}, {0.15f, -0.16f, 0}, Look::Metal,
                                kBox)}});
    // Both pairs of rails use the straight piece's height and its 0.15 offset from the middle, so
    // a straight track continues into the crossing from any of the four sides.
    t.push_back({.type = ItemType::RailsCross,
                 .templateName = "RailsCross",
                 .parts = {Part("Bed", PartShape::Box, {0.5f, 0.06f, 0.5f}, {0, -0.22f, 0}, Look::Wood, kBox),
                           Part("RailLeft", PartShape::Box, {0.05f, 0.06f, 0.5f}, {-0.15f, -0.16f, 0}, Look::Metal, kBox),
                           Part("RailRight", PartShape::Box, {0.05f, 0.06f, 0.5f}, {0.15f, -0.16f, 0}, Look::Metal, kBox),
                           Part("RailBack", PartShape::Box, {0.5f, 0.06f, 0.05f}, {0, -0.16f, -0.15f}, Look::Metal, kBox),
                           Part("RailFront", PartShape::Box, {0.5f, 0.06f, 0.05f}, {0, -0.16f, 0.15f}, Look::Metal,
                                kBox)}});

    // The controller device sits on its own child (with a proxy); its point is the sibling
    // "ControllerConnection".
    t.push_back({.type = ItemType::Controller,
                 .templateName = "ControllerPrefab",
                 .parts = {Part("Body", PartShape::Box, {0.5f, 0.3f, 0.5f}, {0, -0.1f, 0}, Look::DarkMetal, kBox),
                           Dynamic(Part("Screen", Quad, {0.3f, 0.15f, 0}, {0, -0.1f, -0.251f}, Look::Screen))},
                 .points = {{.name = "ControllerConnection", .position = {0, 0.07f, 0.12f}, .receiver = true,
                             .limit = 10}},
                 .markers = {{.name = "Controller", .proxy = true}}});

    // The cab: a painted floor frame (colour 0) and a standard glass front (colour 1, "_Color").
    t.push_back({.type = ItemType::SciFiCab,
                 .templateName = "SciFiCabPrefab",
                 .cells = Cells(2, 2, 2),
                 .parts = {Group(Part("Frame", PartShape::Box, {1.0f, 0.1f, 1.0f}, {0.25f, -0.2f, 0.25f}, Look::Paint,
                                      kBox, R::Secondary),
                                 0),
                           Group(Part("Glass", PartShape::Box, {1.0f, 0.8f, 0.05f}, {0.25f, 0.3f, 0.72f}, Look::Glass,
                                      kBox, R::Standard),
                                 1),
                           Part("Roof", PartShape::Box, {1.0f, 0.1f, 1.0f}, {0.25f, 0.7f, 0.25f}, Look::DarkMetal, kBox),
                           Part("BackWall", PartShape::Box, {1.0f, 0.8f, 0.1f}, {0.25f, 0.3f, -0.2f}, Look::DarkMetal,
                                kBox),
                           Part("PillarLeft", PartShape::Box, {0.08f, 0.8f, 0.08f}, {-0.21f, 0.3f, 0.7f},
                                Look::DarkMetal, kBox),
                           Part("PillarRight", PartShape::Box, {0.08f, 0.8f, 0.08f}, {0.71f, 0.3f, 0.7f},
                                Look::DarkMetal, kBox)}});

    // The body is two cells long, from z -0.25 to 0.75, with the intake on the front end and the
    // nozzle on the back. The origin is in the rear cell. ForceDir has no rotation, so its +Z
    // points forward, away from the flame.
    t.push_back({.type = ItemType::VK1_A_Jet,
                 .templateName = "VK1JetPrefab",
                 .cells = {{0, 0, 0}, {0, 0, 1}},
                 .parts = {Part("Body", Cylinder, {0.45f, 1.0f, 0.45f}, {0, 0, 0.25f}, Look::Paint, kHull, R::Secondary,
                                {90, 0, 0}),
                           Part("Intake", Cylinder, {0.35f, 0.05f, 0.35f}, {0, 0, 0.76f}, Look::DarkMetal, {}, R::None,
                                {90, 0, 0}),
                           Dynamic(Part("Nozzle", Cylinder, {0.32f, 0.08f, 0.32f}, {0, 0, -0.27f}, Look::DarkMetal, {},
                                        R::None, {90, 0, 0})),
                           Hidden(Part("FlameEffect", Cylinder, {0.22f, 0.5f, 0.22f}, {0, 0, -0.55f}, Look::Flame, {},
                                       R::None, {90, 0, 0}))},
                 .points = {Receiver({0, 0.26f, 0})},
                 .markers = {Marker("ForceDir", {0, 0, 0})}});

    t.push_back({.type = ItemType::SmallPipeCross, .templateName = "Pipes/PipeCrossPrefab",
                 .parts = PipeArms({Bottom, Up, Back, Forward})});
    t.push_back({.type = ItemType::SmallPipeSixWay, .templateName = "Pipes/Pipe6WaysPrefab",
                 .parts = PipeArms({Bottom, Up, Left, Right, Back, Forward})});

    // The four cells are those that hold the arc's points at 0, 30, 60 and 90 degrees. They are
    // listed by hand and must be worked out again if the radius in ArcSegments changes.
    t.push_back({.type = ItemType::StrutArcMetal, .templateName = "StrutArcMetalPrefab",
                 .cells = {{0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {0, 2, 2}}, .parts = ArcSegments(Look::Metal)});
    // Three cells of 0.5 give the length 1.5, and the centre at y 0.5 is that of the middle cell,
    // so the beam reaches from -0.25 to 1.25.
    t.push_back({.type = ItemType::StrutLineMetal,
                 .templateName = "StrutLineMetalPrefab",
                 .cells = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}},
                 .parts = {Part("Beam", PartShape::Box, {0.12f, 1.5f, 0.12f}, {0, 0.5f, 0}, Look::Metal, kBox)}});

    // Display and lamp devices: the parts their devices recolour are kept out of the merged meshes.
    t.push_back({.type = ItemType::Pixel,
                 .templateName = "PixelPrefab",
                 .parts = {Dynamic(Part("Cell", PartShape::Box, full, {}, Look::Lamp, kBox))},
                 .points = {Receiver({0.15f, 0.26f, 0.15f})}});
    // The lamp body is dynamic so that it can be recoloured apart from the base. Both lights sit
    // at z 0.11, just in front of the body's face at 0.1, so that the body doesn't stand in their
    // way.
    t.push_back({.type = ItemType::FlashLights,
                 .templateName = "FlashLightsPrefab",
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.15f, 0.5f}, {0, -0.175f, 0}, Look::DarkMetal, kBox),
                           Dynamic(Part("Body", PartShape::Box, {0.45f, 0.15f, 0.2f}, {0, -0.03f, 0}, Look::Lamp, kBox))},
                 .points = {Receiver({0, -0.08f, -0.18f})},
                 .markers = {Lamp("Light1", {-0.12f, 0, 0.11f}, {}), Lamp("Light2", {0.12f, 0, 0.11f}, {})}});

    t.push_back(LogicGate(ItemType::LogicAnd, "Logic/LogicAndPrefab", "AND"));
    t.push_back(LogicGate(ItemType::LogicOr, "Logic/LogicOrPrefab", "OR"));
    t.push_back(LogicGate(ItemType::LogicXor, "Logic/LogicXorPrefab", "XOR"));
    t.push_back(LogicGate(ItemType::LogicNand, "Logic/LogicNandPrefab", "NAND"));
    t.push_back(LogicGate(ItemType::LogicNor, "Logic/LogicNorPrefab", "NOR"));
    t.push_back(LogicGate(ItemType::LogicNxor, "Logic/LogicNxorPrefab", "NXOR"));

    // Mod items: the model and points come from the mod at Init; the cube stands in until then.
    t.push_back({.type = ItemType::SimpleModBlock, .templateName = "Mods/SimpleModBlockPrefab",
                 .parts = {Dynamic(Part("PlaceHolderCube", PartShape::Box, full, {}, Look::Metal, kBox))}});
    // No blocked faces are listed here, unlike for the built-in wheels.
    t.push_back({.type = ItemType::WheelModBlock, .templateName = "Mods/WheelModPrefab",
                 .parts = {Dynamic(Part("PlaceHolderCube", PartShape::Box, full, {}, Look::Metal, kBox))}});

    // The timer borrows the gate's body, label and two-way point; its behaviour has to come from
    // its device, because the template differs from a gate only in type, path and label.
    t.push_back(LogicGate(ItemType::Timer, "Logic/TimerPrefab", "TIMER"));
    t.push_back(StrobeBar());

    // The housing's front is at z -0.05 and the screen at -0.051, a thousandth ahead, so that the
    // two surfaces don't flicker against each other. The screen is dynamic so that its picture can
    // change without touching the housing.
    t.push_back({.type = ItemType::TV,
                 .templateName = "Camera/TVPrefab",
                 .cells = Cells(2, 2, 1),
                 .parts = {Part("Body", PartShape::Box, {1.0f, 1.0f, 0.3f}, {0.25f, 0.25f, 0.1f}, Look::DarkMetal, kBox),
                           Dynamic(Part("Screen", Quad, {0.85f, 0.85f, 0}, {0.25f, 0.25f, -0.051f}, Look::Screen))},
                 .points = {Plain({0.25f, 0.77f, 0.1f})}});
    // CameraLens is at z 0.28, in front of the glass, which ends at 0.27. A view taken from the
    // marker thus looks out past the item's own lens and body.
    t.push_back({.type = ItemType::Camera,
                 .templateName = "Camera/CameraPrefab",
                 .parts = {Part("Mount", PartShape::Box, {0.12f, 0.12f, 0.12f}, {0, -0.19f, 0}, Look::DarkMetal, kBox),
                           Part("Body", PartShape::Box, {0.3f, 0.3f, 0.42f}, {0, -0.0f, 0}, Look::DarkMetal, kBox),
                           Part("Lens", Cylinder, {0.18f, 0.06f, 0.18f}, {0, 0, 0.24f}, Look::Glass, {}, R::None,
                                {90, 0, 0})},
                 .points = {Plain({0.12f, 0.17f, -0.1f})},
                 .markers = {Marker("CameraLens", {0, 0, 0.28f})}});

    // The text floats 0.005 in front of the board's -Z face, and "Text" is its starting content.
    // The board is dynamic, so it stays a separate object.
    t.push_back({.type = ItemType::Sign,
                 .templateName = "SignPrefab",
                 .cells = Cells(2, 1, 1),
                 .parts = {Dynamic(Part("Board", PartShape::Box, {1.0f, 0.5f, 0.08f}, {0.25f, 0, 0}, Look::Board, kBox))},
                 .markers = {Text("Text", {0.25f, 0, -0.045f}, "Text")}});
    t.push_back({.type = ItemType::SpeechBlock,
                 .templateName = "SpeechBlockPrefab",
                 .parts = {Part("Body", PartShape::Box, full, {}, Look::Paint, kBox, R::Secondary),
                           Part("Grille", Quad, {0.3f, 0.3f, 0}, {0, 0, -0.252f}, Look::DarkMetal)},
                 .points = {Receiver({0.15f, 0.26f, 0.15f})}});
    t.push_back({.type = ItemType::Barrel,
                 .templateName = "BarrelPrefab",
                 .cells = {{0, 0, 0}, {0, 1, 0}},
                 // Two full cells tall, so items stack on its top face at the cell boundary. A box
                 // collider: the physics layer's convex hulls stand a margin proud and tilt ray normals.
                 .parts = {Part("Body", Cylinder, {0.45f, 1.0f, 0.45f}, {0, 0.25f, 0}, Look::Wood, kBox)}});

    // Glass cabs: one standard glass surface each (colour 0 is its "_Color").
    t.push_back({.type = ItemType::GlassCab1, .templateName = "GlassCabs/GlassCab1Prefab", .blockedSides = {Up, Back},
                 .parts = CellBody(Wedge, Look::Glass, R::Standard)});
    // The one-cell wedge stretched to two cells in Z: length 1.0 around 0.25. It can't use
    // CellBody, which is fixed to a single cell.
    t.push_back({.type = ItemType::GlassCab2,
                 .templateName = "GlassCabs/GlassCab2Prefab",
                 .cells = Cells(1, 1, 2),
                 .blockedSides = {Up, Back},
                 .parts = {Part("Body", Wedge, {0.5f, 0.5f, 1.0f}, {0, 0, 0.25f}, Look::Glass, kHull, R::Standard)}});
    t.push_back({.type = ItemType::GlassCab3,
                 .templateName = "GlassCabs/GlassCab3Prefab",
                 .cells = Cells(2, 1, 2),
                 .blockedSides = {Up, Back},
                 .parts = {Part("Body", Wedge, {1.0f, 0.5f, 1.0f}, {0.25f, 0, 0.25f}, Look::Glass, kHull, R::Standard)}});

    // Hover engine: body and both side panels are one paint surface (three renderers, one colour);
    // the panels' second material is the one that scrolls.
    {
        // Both panels come from one spec, so they can't drift apart in size, paint or materials.
        PartSpec left = Dynamic(Part("SideLeft", PartShape::Box, {0.06f, 0.25f, 0.4f}, {-0.25f, -0.1f, 0}, Look::Paint,
                                     {}, R::Secondary));
        left.secondLook = Look::Panel;
        // Copied only after secondLook is set, so the right panel has the scrolling material too.
        // Name and position are then replaced; forgetting either would give two siblings with one
        // name or two panels in one place.
        PartSpec right = left;
        right.name = "SideRight";
        right.position = {0.25f, -0.1f, 0};
        // BladeIdle and BladeRotate occupy the same spot and are meant to be seen one at a time,
        // so the second starts hidden. ForcePoint sits on the bottom face and is turned by 180
        // degrees about X, which makes its +Y point down.
        t.push_back({.type = ItemType::HoverEngine,
                     .templateName = "HoverEnginePrefab",
                     .parts = {Part("Body", Cylinder, {0.45f, 0.3f, 0.45f}, {0, -0.1f, 0}, Look::Paint, kHull,
                                    R::Secondary),
                               left, right,
                               Dynamic(Part("BladeIdle", Cylinder, {0.4f, 0.02f, 0.4f}, {0, 0.07f, 0}, Look::DarkMetal)),
                               Hidden(Part("BladeRotate", Cylinder, {0.4f, 0.02f, 0.4f}, {0, 0.07f, 0}, Look::Metal))},
                     .points = {Receiver({0.15f, 0.1f, 0.15f})},
                     .markers = {Marker("ForcePoint", {0, -0.25f, 0}, {180, 0, 0})}});
    }

    // Reflector and both lights hang below "Rotor", so turning that marker sweeps them together.
    // Light2 is turned 180 degrees about Y, giving two beams in opposite directions.
    t.push_back({.type = ItemType::Beacon,
                 .templateName = "BeaconPrefab",
                 .parts = {Part("Base", Cylinder, {0.4f, 0.1f, 0.4f}, {0, -0.2f, 0}, Look::DarkMetal, kHull),
                           Part("Dome", Cylinder, {0.3f, 0.3f, 0.3f}, {0, 0, 0}, Look::Glass, kHull),
                           Dynamic(Under(Part("Reflector", PartShape::Box, {0.05f, 0.15f, 0.15f}, {}, Look::Metal),
                                         "Rotor"))},
                 .points = {Receiver({0.15f, -0.13f, 0.15f})},
                 .markers = {Marker("Rotor", {0, 0, 0}), Lamp("Light1", {0, 0, 0.03f}, {0, 0, 0}, "Rotor"),
                             Lamp("Light2", {0, 0, -0.03f}, {0, 180, 0}, "Rotor")}});

    // The housing ends at z 0.2, the lens is set across that end, and the light sits at 0.22,
    // beyond the lens at 0.21, so that neither blocks the beam. The lens is dynamic so that it can
    // change colour separately from the painted housing.
    t.push_back({.type = ItemType::HeadLamp,
                 .templateName = "HeadLampPrefab",
                 .parts = {Part("Housing", Cylinder, {0.35f, 0.4f, 0.35f}, {}, Look::Paint, kHull, R::Secondary,
                                {90, 0, 0}),
                           Dynamic(Part("Lens", Cylinder, {0.3f, 0.02f, 0.3f}, {0, 0, 0.2f}, Look::Lamp, {}, R::None,
                                        {90, 0, 0}))},
                 .points = {Receiver({0, 0.19f, -0.1f})},
                 .markers = {Lamp("Light", {0, 0, 0.22f}, {})}});

    // The driver's seat without steering wheel and without hand and foot targets, so code shared
    // by both seats can't count on finding those.
    t.push_back({.type = ItemType::PassengerSeat,
                 .templateName = "PassSeatPrefab",
                 .cells = {{0, 0, 0}, {0, 1, 0}},
                 .parts = SeatParts(false),
                 .points = {Plain({0.18f, -0.08f, 0.18f})},
                 .markers = SeatMarkers()});

    // Both markers are at y -0.13, the top of the base. MiddleSpring is turned -90 degrees about X
    // so that its +Z points up, away from the base, which is the direction the coil runs at rest.
    t.push_back({.type = ItemType::Suspension,
                 .templateName = "Suspension/SuspensionFirstBasePrefab",
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.12f, 0.5f}, {0, -0.19f, 0}, Look::Paint, kProxiedBox,
                                R::Secondary),
                           // The coil runs half a unit along the spring's Z from its fixed end, which the
                           // suspension stretches and turns towards the second base.
                           Dynamic(Under(Part("Coil", Cylinder, {0.15f, 0.5f, 0.15f}, {0, 0, 0.25f}, Look::Metal, {},
                                              R::None, {90, 0, 0}),
                                         "MiddleSpring"))},
                 .markers = {Marker("SpringStart", {0, -0.13f, 0}), Marker("MiddleSpring", {0, -0.13f, 0}, {-90, 0, 0})}});

    // The largest wheel, 2.0 across. It is also thicker than its cell: 0.6 against 0.5, so tyre
    // and hub stick out at both open faces.
    t.push_back({.type = ItemType::MonsterWheel, .templateName = "Wheels/MonsterWheelPrefab", .blockedSides = kTread,
                 .parts = WheelParts(1.0f, 0.6f, true)});

    // The golden shapes take no paint role, so their colour is fixed. Apart from that they match
    // the paintable shapes, including the blocked faces.
    t.push_back({.type = ItemType::GoldenBlock, .templateName = "GoldenBlocks/GoldenBlock",
                 .parts = CellBody(Box, Look::Gold)});
    t.push_back({.type = ItemType::GoldenCorner, .templateName = "GoldenBlocks/GoldenCorner",
                 .blockedSides = {Up, Left, Right, Back, Forward}, .parts = CellBody(Corner, Look::Gold)});
    t.push_back({.type = ItemType::GoldenEdge, .templateName = "GoldenBlocks/GoldenEdge", .blockedSides = {Up, Back},
                 .parts = CellBody(Wedge, Look::Gold)});
    t.push_back({.type = ItemType::GoldenInner, .templateName = "GoldenBlocks/GoldenInner",
                 .blockedSides = {Up, Left, Back}, .parts = CellBody(Inner, Look::Gold)});

    // The barrel ends at z 0.375 and Muzzle follows at 0.38. It reaches beyond the single claimed
    // cell, so the cell in front may be taken by another block that the barrel then sticks into.
    t.push_back({.type = ItemType::PotatoGun,
                 .templateName = "Guns/PotatoGunPrefab",
                 .parts = {Part("Body", PartShape::Box, {0.3f, 0.25f, 0.45f}, {0, -0.12f, 0}, Look::Metal, kBox),
                           Part("Barrel", Cylinder, {0.15f, 0.45f, 0.15f}, {0, 0.03f, 0.15f}, Look::DarkMetal, kHull,
                                R::None, {90, 0, 0}),
                           Hidden(Part("MuzzleEffect", Sphere, {0.2f, 0.2f, 0.2f}, {0, 0.03f, 0.42f}, Look::Flame))},
                 .points = {Receiver({0.12f, 0.05f, -0.15f})},
                 .markers = {Marker("Muzzle", {0, 0.03f, 0.38f})}});

    t.push_back({.type = ItemType::X7Wheel, .templateName = "Wheels/X7WheelPrefab", .blockedSides = kTread,
                 .parts = WheelParts(0.6f, 0.35f, true)});

    // The bubble's collider is on "Shield"; the device shows it (inactive in the template).
    t.push_back({.type = ItemType::Shield,
                 .templateName = "ShieldPrefab",
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.2f, 0.5f}, {0, -0.15f, 0}, Look::Paint, kBox,
                                R::Secondary),
                           Part("Emitter", Sphere, {0.2f, 0.2f, 0.2f}, {0, 0, 0}, Look::Lamp),
                           {.name = "ShieldEffect", .shape = Sphere, .size = {1, 1, 1}, .look = Look::Ghost,
                            .collider = {.kind = ColliderKind::Sphere, .trigger = true, .onPart = true, .layer = "Shield"},
                            .dynamic = true, .active = false}},
                 .points = {Receiver({0.15f, -0.03f, 0.15f})}});

    // Decorations: placed on an item's face, centred on it.
    t.push_back({.type = ItemType::SquareTile,
                 .templateName = "Decorations/SquareTilePrefab",
                 .cells = {},
                 .layer = "PaintTrigger",
                 .parts = {Part("Tile", PartShape::Box, {0.46f, 0.02f, 0.46f}, {0, 0.01f, 0}, Look::Paint,
                                {.kind = ColliderKind::Box, .trigger = true}, R::Secondary)},
                 .decoration = true});
    // A decoration's origin lies on the face it is placed on, so the cube's centre is at half its
    // height and its underside at 0, where a block's would be at -0.25. The empty cells entry is
    // needed, because leaving it out would give the default origin cell. The trigger lets paint
    // hit the tile without making it solid.
    t.push_back({.type = ItemType::CubeTile,
                 .templateName = "Decorations/CubeTilePrefab",
                 .cells = {},
                 .layer = "PaintTrigger",
                 .parts = {Part("Tile", PartShape::Box, {0.2f, 0.2f, 0.2f}, {0, 0.1f, 0}, Look::Paint,
                                {.kind = ColliderKind::Box, .trigger = true}, R::Secondary)},
                 .decoration = true});

    // It still gets the ordinary box collider from CellBody; what sets it apart is the layer of
    // its root, so the effect depends on how that layer is set up to collide.
    t.push_back({.type = ItemType::NoCollisionBlock, .templateName = "NoCollisionBlockPrefab", .layer = "NoCollision",
                 .parts = CellBody(Box, Look::Ghost)});

    // The tube is turned +45 degrees because a cylinder's length is its Y axis, while the marker
    // is turned -45 degrees because it aims with +Z; both end up pointing up and forward. The
    // tube's centre is at 0.05 and its tip half a length further, 0.05 + 0.25 * 0.707 = 0.227,
    // which is the marker's position.
    t.push_back({.type = ItemType::Mortar,
                 .templateName = "Guns/MortarPrefab",
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.15f, 0.5f}, {0, -0.175f, 0}, Look::DarkMetal, kBox),
                           Part("Tube", Cylinder, {0.2f, 0.5f, 0.2f}, {0, 0.05f, 0.05f}, Look::DarkMetal, kHull,
                                R::None, {45, 0, 0}),
                           Hidden(Part("MuzzleEffect", Sphere, {0.22f, 0.22f, 0.22f}, {0, 0.23f, 0.23f}, Look::Flame))},
                 .points = {Receiver({0.15f, -0.07f, -0.17f})},
                 .markers = {Marker("Muzzle", {0, 0.227f, 0.227f}, {-45, 0, 0})}});

    // The other end of the suspension. Its base has the same size and place as the first one, so
    // SpringEnd at -0.13 is again on the base's top. The coil belongs to the first base alone.
    t.push_back({.type = ItemType::SuspensionSecondBase,
                 .templateName = "Suspension/SuspensionSecondBasePrefab",
                 .parts = {Part("Base", PartShape::Box, {0.5f, 0.12f, 0.5f}, {0, -0.19f, 0}, Look::Paint, kProxiedBox,
                                R::Secondary)},
                 .markers = {Marker("SpringEnd", {0, -0.13f, 0})}});
    return t;
}

}  // namespace

// The table is built on the first call, and the language guarantees that this happens once even if
// several threads ask together. It is never changed afterwards, so references and pointers into it
// can be kept.
const std::vector<ItemTemplateSpec>& ItemTemplateTable() {
    static const std::vector<ItemTemplateSpec> table = MakeTable();
    return table;
}

// Searches row by row and returns the first match, or null for a type without a row, so callers
// have to check. The pointer leads into the shared table and must not be deleted.
const ItemTemplateSpec* FindItemTemplateSpec(ItemType type) {
    for (const ItemTemplateSpec& desc : ItemTemplateTable()) {
        if (desc.type == type) return &desc;
    }
    return nullptr;
}
