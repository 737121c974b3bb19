#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/BlockSide.h"
#include "core/ItemType.h"
#include "core/Point.h"
#include "engine/math/Vector3.h"

// The data form of an item template: what ItemTemplateBuilder turns into a hidden prototype tree.
// Lengths are in a Root's local units (one cell is 0.5); positions are relative to the item's
// origin, which is the centre of its first cell. The item's up (+Y) points away from the face it
// is placed on and its forward (+Z) along the snapped view direction.

// Procedural placeholder shapes, all centred on the part's origin and filling `size`.
enum class PartShape {
    Box,
    Wedge,     // ramp rising towards +Z; the slope faces up and back
    Corner,    // quarter pyramid: full bottom, apex over the (+X, +Z) top corner
    Inner,     // box with the (-X, +Y, -Z) corner cut off
    Cylinder,  // axis along the part's Y
    Sphere,
    Quad,      // flat, facing -Z (screens, boards)
};

// Material presets; the paintable ones carry "_SecondaryColor" (painted through it).
enum class Look {
    Wood,
    Stone,
    Metal,
    DarkMetal,
    Glass,
    Gold,
    Rubber,
    Paint,     // paintable, palette white
    PaintGray, // paintable, dark stone gray
    Lamp,      // emissive lamp glass (switched by its device)
    Screen,
    Board,     // plain white board (sign backgrounds)
    Marker,    // connection point markers
    Ghost,     // see-through block that nothing collides with
    Yellow,
    Water,
    Flame,
    Panel,     // glowing side panels (second material of hover panels)
};

// Which paint surface a part's renderer belongs to. Painted parts enter the item's
// PaintableRenderers in part order: that order is the index of the saved colours.
enum class PaintRole {
    None,
    Secondary,  // a Paintable ("_SecondaryColor")
    Standard,   // a StandardPainter ("_Color")
};

enum class ColliderKind {
    None,
    Box,     // the part's box (a rotated part gets a convex hull of its box instead)
    Sphere,  // radius = half of size.x
    Convex,  // the hull of the part's mesh
};

// A solid collider lands on the item's root object (so a hit finds the MultiBlock there) unless
// `onPart` is set; then it stays on the part's own object, on `layer`, with a MultiBlockProxy.
struct ColliderSpec {
    ColliderKind kind = ColliderKind::None;
    bool trigger = false;
    bool onPart = false;
    std::string_view layer = "Default";
};

struct PartSpec {
    std::string_view name{};
    PartShape shape = PartShape::Box;
    Vector3 size{0.5f, 0.5f, 0.5f};
    Vector3 position{};
    Vector3 euler{};  // local rotation, degrees
    Look look = Look::Wood;
    PaintRole paint = PaintRole::None;
    int paintGroup = 0;  // parts of one group share one Paintable / StandardPainter
    ColliderSpec collider{};
    // Its device changes its look or pose at run time: kept out of the Root's merged chunk meshes.
    bool dynamic = false;
    bool active = true;
    std::string_view parent{};  // name of another part or marker; empty: the item's root
    std::optional<Look> secondLook{};  // a second material slot
};

// A connection point: a small marker child with a Connection (and SignalSender/MultiSignalReceiver).
struct PointSpec {
    std::string_view name = "Connection";
    Vector3 position{};
    bool sender = false;
    bool receiver = false;
    int limit = 1;
    bool main = true;  // the item's Connection; otherwise appended to its Connections list
    std::string_view parent{};
    std::optional<ItemType> type{};  // the point's kind; the item's own kind when unset
};

enum class MarkerKind {
    Empty,  // a transform the device reads (muzzle, ray origin, spring ends...)
    Text,   // a TextMesh (panel numbers, sign text)
    Light,  // an inactive child with a Light, switched on by its lamp device
};

struct MarkerSpec {
    std::string_view name{};
    Vector3 position{};
    Vector3 euler{};
    MarkerKind kind = MarkerKind::Empty;
    std::string_view parent{};
    bool active = true;
    std::string_view text{};  // initial text of a Text marker
    bool proxy = false;       // carries a MultiBlockProxy (a device component lives there)
};

// One template. `cells` are offsets from the origin cell, in grid steps; the first is (0, 0, 0).
struct ItemTemplateSpec {
    ItemType type = ItemType::WoodBlock;
    std::string_view templateName{};  // relative to "Prefabs/Items/"
    std::vector<Point> cells{Point(0, 0, 0)};
    std::vector<BlockSide> blockedSides{};  // faces (own frame) nothing attaches to, on every cell
    std::string_view layer = "Default";   // of the root object and so of its colliders
    std::vector<PartSpec> parts{};
    std::vector<PointSpec> points{};
    std::vector<MarkerSpec> markers{};
    bool decoration = false;  // a decoration: no cells, a Decoration instead of a MultiBlock
};
