/*
 * Turns an item description into a tree of game objects. TreeBuilder makes the root, then the
 * parts and markers with parents first, and records the parts so that the collider, paint and
 * renderer steps can go over the same list. Connection points come last, and the device callback
 * then gets the finished tree. Whether the root carries a MultiBlock, a Decoration or neither
 * decides which links the steps fill in. The bearing goes through the same builder bare and is
 * wired by hand afterwards.
 */
#include "core/templates/ItemTemplateBuilder.h"

#include <map>
#include <string>
#include <unordered_map>

#include "app/services/GameConstants.h"
#include "core/Block.h"
#include "core/Decoration.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/paint/Paintable.h"
#include "core/paint/StandardPainter.h"
#include "core/templates/ItemLayers.h"
#include "core/templates/TemplateMaterials.h"
#include "core/templates/TemplateMeshes.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// With the marker collider's local radius of 0.5 this gives a trigger of radius 0.06 in the
// parent's units.
constexpr float kMarkerScale = 0.12f;

// Keeps the text after the last slash: "Blocks/Lamp" gives "Lamp", and a path without a slash
// comes back whole. The result is a view into the path, so it must not outlive that text.
std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Reads entries 3 to 5 of the shared table, which must therefore hold at least six colours; the
// other types get white.
Color PointColor(ItemType type) {
    // Signal links take the colour of their sending point.
    const auto& colors = GameConstants::ConnectionColors();
    switch (type) {
        case ItemType::Switch: return colors[3];
        case ItemType::PushButton: return colors[4];
        case ItemType::Sensor: return colors[5];
        default: return Color::white;
    }
}

// Counts a tiny turn as none, so that rounding in a pose does not turn a plain box collider into a
// hull.
bool IsIdentity(const Quaternion& q) { return Quaternion::Angle(q, Quaternion::identity) < 0.01f; }

// The marker object of a point: a small sphere with a trigger on the "Connection" layer.
Connection* MakePoint(const PointSpec& point, ItemType itemType, Transform* parent) {
    GameObject* go = GameObject::Create(std::string(point.name), parent);
    go->SetLayer(ItemLayers::Of(ItemLayers::Connection));
    Transform* t = go->transform();
    t->SetLocalPosition(point.position);
    t->SetLocalScale(Vector3::one * kMarkerScale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(TemplateMeshes::Build(PartShape::Sphere, Vector3::one));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(TemplateMaterials::Get(Look::Marker));
    auto* marker = go->AddComponent<SphereCollider>();
    marker->SetRadius(0.5f);
    marker->SetIsTrigger(true);
    auto* connection = go->AddComponent<Connection>();
    // A type set on the point wins over the item's type, and the colour below follows the type
    // chosen here.
    connection->Type = point.type.value_or(itemType);
    connection->IsSignalSender = point.sender;
    connection->IsSignalReceiver = point.receiver;
    connection->LimitIncomingConnections = point.limit;
    // Records the scale set above, so it has to come after SetLocalScale.
    connection->DefaultScale = t->localScale();
    connection->Color = PointColor(connection->Type);
    if (point.sender) go->AddComponent<SignalSender>();
    if (point.receiver) go->AddComponent<MultiSignalReceiver>();
    return connection;
}

// Builds one tree from one description in a single Run. It holds a reference to the description,
// pointers to its parts and views of its names, so the description must stay alive and unchanged
// until Run returns. At most one of item_ and decoration_ is set; in a bare tree both stay null,
// and the steps test them before linking.
class TreeBuilder {
public:
    // A bare tree has neither MultiBlock nor Decoration (the bearing).
    explicit TreeBuilder(const ItemTemplateSpec& desc, bool bare = false) : spec_(desc), bare_(bare) {}

    // The order matters: the layer must be known before a child copies it, and the collider, paint
    // and renderer steps read parts_, which the Ensure calls fill.
    GameObject* Run() {
        root_ = GameObject::Create(std::string(LastSegment(spec_.templateName)));
        rootLayer_ = ItemLayers::Of(spec_.layer);
        root_->SetLayer(rootLayer_);
        if (spec_.decoration && !bare_) {
            decoration_ = root_->AddComponent<Decoration>();
            decoration_->ItemType = spec_.type;
        } else if (!bare_) {
            item_ = root_->AddComponent<MultiBlock>();
            item_->ItemType = spec_.type;
            AddCells();
        }
        // A name already created as the parent of another is not built twice. The records
        // therefore stand in creation order: a part A under a part B listed after it gives B, then
        // A.
        for (const PartSpec& part : spec_.parts) Ensure(part.name);
        for (const MarkerSpec& marker : spec_.markers) Ensure(marker.name);
        AddColliders();
        AddPaint();
        // AddPaint sets this link for a secondary paint group, so it must have run before.
        if (decoration_ && decoration_->Paintable) {
            // The decoration's colour lives on its paintable's renderers.
            decoration_->PaintableRenderers = decoration_->Paintable->Renderers;
            decoration_->Paintable->Decoration = decoration_;
        }
        AddRendererLists();
        AddPoints();
        return root_;
    }

private:
    // The first cell's block sits on the root itself, whatever its coordinates; each further cell
    // gets a child object. All blocks share the same blocked directions, and Blocks keeps the
    // order of the cells.
    void AddCells() {
        std::vector<Vector3> blocked;
        for (BlockSide side : spec_.blockedSides) blocked.push_back(Block::GetSideDirection(side));
        for (size_t i = 0; i < spec_.cells.size(); ++i) {
            const Point& c = spec_.cells[i];
            GameObject* host = root_;
            if (i > 0) {
                host = GameObject::Create("Cell" + std::to_string(i), root_->transform());
                host->SetLayer(rootLayer_);
                // Cells lie half a unit apart: cell (2, 0, 1) is placed at (1, 0, 0.5) from the
                // root.
                host->transform()->SetLocalPosition({c.X * 0.5f, c.Y * 0.5f, c.Z * 0.5f});
            }
            Block* block = host->AddComponent<Block>();
            block->BlockedNormals = blocked;
            item_->Blocks.emplace_back(block);
        }
    }

    // An empty name means the root. An unknown name is logged and also ends at the root, so a
    // misspelt parent misplaces the object but does not stop the build.
    Transform* ParentOf(std::string_view parent) {
        if (parent.empty()) return root_->transform();
        if (GameObject* go = Ensure(parent)) return go->transform();
        Debug::LogError("ItemTemplateBuilder: unknown parent \"" + std::string(parent) + "\" in " +
                        std::string(spec_.templateName));
        return root_->transform();
    }

    // Creates the named part or marker (and first its parent), once.
    GameObject* Ensure(std::string_view name) {
        // A repeated name returns the object made first. Parts are searched before markers, so a
        // part wins over a marker of the same name.
        if (auto it = nodes_.find(name); it != nodes_.end()) return it->second;
        for (const PartSpec& part : spec_.parts) {
            if (part.name == name) return MakePart(part);
        }
        for (const MarkerSpec& marker : spec_.markers) {
            if (marker.name == name) return MakeMarker(marker);
        }
        return nullptr;
    }

    GameObject* MakePart(const PartSpec& part) {
        // ParentOf can come back through Ensure and create the whole chain of parents first. This
        // object enters nodes_ only after that, so parent names must not form a loop.
        GameObject* go = GameObject::Create(std::string(part.name), ParentOf(part.parent));
        nodes_[part.name] = go;
        go->SetLayer(rootLayer_);
        go->transform()->SetLocalPosition(part.position);
        go->transform()->SetLocalRotation(Quaternion::Euler(part.euler));
        go->AddComponent<MeshFilter>()->SetSharedMesh(TemplateMeshes::Build(part.shape, part.size));
        auto* renderer = go->AddComponent<MeshRenderer>();
        // A second look becomes a second material on the same renderer; AddRendererLists judges
        // the part by its first look alone.
        std::vector<std::shared_ptr<Material>> materials{TemplateMaterials::Get(part.look)};
        if (part.secondLook) materials.push_back(TemplateMaterials::Get(*part.secondLook));
        renderer->SetSharedMaterials(std::move(materials));
        go->SetActive(part.active);
        parts_.push_back({&part, go, renderer});
        return go;
    }

    GameObject* MakeMarker(const MarkerSpec& marker) {
        GameObject* go = GameObject::Create(std::string(marker.name), ParentOf(marker.parent));
        nodes_[marker.name] = go;
        go->SetLayer(rootLayer_);
        go->transform()->SetLocalPosition(marker.position);
        go->transform()->SetLocalRotation(Quaternion::Euler(marker.euler));
        switch (marker.kind) {
            case MarkerKind::Empty: break;
            case MarkerKind::Text: {
                auto* text = go->AddComponent<TextMesh>();
                text->text = std::string(marker.text);
                text->characterSize = 0.02f;
                text->anchor = TextAnchor::MiddleCenter;
                text->alignment = TextAlignment::Center;
                text->color = Color::black;
                break;
            }
            case MarkerKind::Light: {
                auto* light = go->AddComponent<Light>();
                light->type = LightType::Spot;
                light->range = 12.0f;
                light->spotAngle = 50.0f;
                break;
            }
        }
        if (marker.proxy) AddProxy(*go);
        go->SetActive(marker.active);
        return go;
    }

    // Lets a hit on a child object lead to the item. Without a MultiBlock it does nothing, and an
    // existing proxy is kept, because AddColliders and AddPaint can both ask for one on the same
    // part.
    void AddProxy(GameObject& go) {
        if (!item_ || go.GetComponent<MultiBlockProxy>()) return;
        go.AddComponent<MultiBlockProxy>()->MultiBlock = item_;
    }

    // The part's pose in the root's frame (parts may hang under other parts or markers).
    Matrix4x4 PoseInRoot(const GameObject& go) const {
        // Goes through world space, so any depth of parents is covered: an unrotated part at (0,
        // 0.5, 0) under an unrotated marker at (0, 1, 0) has its centre at (0, 1.5, 0) in the
        // root's frame.
        return root_->transform()->worldToLocalMatrix() * go.transform()->localToWorldMatrix();
    }

    // Bakes the pose into the vertices, which then lie in the host's frame. That is how the hull
    // of a turned part fits on the root, which does not share the turn.
    void AddConvex(GameObject& host, const std::vector<Vector3>& points, const Matrix4x4& pose, bool trigger) {
        auto mesh = std::make_shared<CollisionMesh>();
        for (const Vector3& p : points) mesh->vertices.push_back(pose.MultiplyPoint3x4(p));
        auto* collider = host.AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetSharedMesh(std::move(mesh));
        collider->SetIsTrigger(trigger);
    }

    void AddColliders() {
        for (const PartRecord& rec : parts_) {
            const PartSpec& part = *rec.desc;
            const ColliderSpec& desc = part.collider;
            if (desc.kind == ColliderKind::None) continue;
            GameObject& host = desc.onPart ? *rec.object : *root_;
            // A part's own object already carries its pose, so only a collider placed on the root
            // needs the part's pose worked out.
            const Matrix4x4 pose = desc.onPart ? Matrix4x4::identity : PoseInRoot(*rec.object);
            if (desc.onPart) {
                host.SetLayer(ItemLayers::Of(desc.layer));
                AddProxy(host);
            }
            // A hit on any collider of a decoration means the decoration.
            if (decoration_ && !host.GetComponent<DecorationProxy>())
                host.AddComponent<DecorationProxy>()->Decoration = decoration_;
            const Vector3 centre = pose.MultiplyPoint3x4(Vector3::zero);
            // With onPart the pose is the identity, so a turned part still gets a plain box there;
            // only a turned part whose collider sits on the root becomes a hull.
            const bool straight = IsIdentity(pose.rotation());
            switch (desc.kind) {
                case ColliderKind::None: break;
                case ColliderKind::Box:
                    if (straight) {
                        auto* box = host.AddComponent<BoxCollider>();
                        box->SetCenter(centre);
                        // A quad is flat, so its box gets a depth of 0.02 in place of the part's
                        // own z size.
                        box->SetSize(part.shape == PartShape::Quad ? Vector3(part.size.x, part.size.y, 0.02f)
                                                                   : part.size);
                        box->SetIsTrigger(desc.trigger);
                    } else {
                        AddConvex(host, TemplateMeshes::HullPoints(PartShape::Box, part.size), pose, desc.trigger);
                    }
                    break;
                case ColliderKind::Sphere: {
                    auto* sphere = host.AddComponent<SphereCollider>();
                    sphere->SetCenter(centre);
                    sphere->SetRadius(part.size.x * 0.5f);
                    sphere->SetIsTrigger(desc.trigger);
                    break;
                }
                case ColliderKind::Convex:
                    AddConvex(host, TemplateMeshes::HullPoints(part.shape, part.size), pose, desc.trigger);
                    break;
            }
        }
    }

    // The parts that share one paintGroup number and are painted as one surface. The first one
    // created settles the role, the host object and the size of the trigger.
    struct Group {
        PaintRole role = PaintRole::None;
        std::vector<Ref<Renderer>> renderers;
        GameObject* first = nullptr;
        const PartSpec* firstSpec = nullptr;
    };

    void AddPaint() {
        std::map<int, Group> groups;
        for (const PartRecord& rec : parts_) {
            if (rec.desc->paint == PaintRole::None) continue;
            if (item_) item_->PaintableRenderers.emplace_back(rec.renderer);
            Group& g = groups[rec.desc->paintGroup];
            if (!g.first) {
                g.role = rec.desc->paint;
                g.first = rec.object;
                g.firstSpec = rec.desc;
            }
            g.renderers.emplace_back(rec.renderer);
        }
        // A single surface is painted through the root and needs no trigger of its own; with two
        // or more, the first part of each group becomes the host.
        const bool single = groups.size() == 1;
        // The map is sorted, so painters are added by rising group number, not in part order:
        // groups met as 2, 0, 1 are handled as 0, 1, 2.
        for (auto& [index, g] : groups) {
            GameObject& host = single ? *root_ : *g.first;
            if (!single) {
                // Each surface needs its own collider so the paint ray finds its painter.
                host.SetLayer(ItemLayers::Of(ItemLayers::PaintTrigger));
                auto* trigger = host.AddComponent<BoxCollider>();
                const Vector3 size = g.firstSpec->shape == PartShape::Quad
                                         ? Vector3(g.firstSpec->size.x, g.firstSpec->size.y, 0.02f)
                                         : g.firstSpec->size;
                // Four percent larger than the part, so the trigger's faces lie just outside the
                // part's own: a width of 0.5 becomes 0.52, which is 0.01 more on each side.
                trigger->SetSize(size * 1.04f);
                trigger->SetIsTrigger(true);
                AddProxy(host);
            }
            if (g.role == PaintRole::Secondary) {
                auto* paintable = host.AddComponent<Paintable>();
                paintable->Renderers = g.renderers;
                paintable->Secondary = true;
                if (item_) item_->Paintables.emplace_back(paintable);
                if (decoration_) {
                    decoration_->Paintable = paintable;
                    paintable->Decoration = decoration_;  // its paint is the decoration's
                }
            } else {
                auto* painter = host.AddComponent<StandardPainter>();
                painter->Renderers = g.renderers;
                if (item_) item_->StandardPainters.emplace_back(painter);
            }
        }
    }

    // MeshRenderers and MaterialTypes run in parallel, with entry i of one describing entry i of
    // the other, so both must be extended together. Dynamic parts are left out of both.
    void AddRendererLists() {
        if (!item_) return;
        for (const PartRecord& rec : parts_) {
            if (rec.desc->dynamic) continue;
            item_->MeshRenderers.emplace_back(rec.renderer);
            item_->MaterialTypes.push_back(TemplateMaterials::IsPaintable(rec.desc->look) ? MaterialKind::Paintable
                                                                                         : MaterialKind::Standard);
        }
    }

    // The index starts at 1 and counts all points in the order of the description, the main one
    // included. If the second of three points is the main one, it keeps index 2 and Connections
    // holds 1 and 3.
    void AddPoints() {
        int index = 1;
        for (const PointSpec& point : spec_.points) {
            Connection* connection = MakePoint(point, spec_.type, ParentOf(point.parent));
            connection->MainObject = root_;
            connection->Index = index++;
            if (!item_) continue;
            // The first point marked main takes this place; a later one so marked joins the
            // ordinary list.
            if (point.main && !item_->Connection) {
                item_->Connection = connection;
            } else {
                item_->Connections.emplace_back(connection);
            }
        }
    }

    struct PartRecord {
        const PartSpec* desc;
        GameObject* object;
        MeshRenderer* renderer;
    };

    const ItemTemplateSpec& spec_;
    bool bare_ = false;
    GameObject* root_ = nullptr;
    int rootLayer_ = 0;
    MultiBlock* item_ = nullptr;
    Decoration* decoration_ = nullptr;
    // Parts and markers share this map, so a name must be unique across both for each to get its
    // own object.
    std::unordered_map<std::string_view, GameObject*> nodes_;
    std::vector<PartRecord> parts_;
};

}  // namespace

// The callback runs once the whole tree exists, connection points included, so it can look up any
// child; an empty callback is skipped.
GameObject* ItemTemplateBuilder::Build(const ItemTemplateSpec& desc, const DeviceFactory& device) {
    GameObject* root = TreeBuilder(desc).Run();
    if (device) device(*root);
    return root;
}

GameObject* ItemTemplateBuilder::BuildBearing(const DeviceFactory& device) {
    // The disc lies flat on the face: the root is at the face centre and looks out of it (+Z, as the
    // placement tools and the hinge turn it), the body just outside. The cylinders' axes are their
    // local Y, so the body is tipped forward onto +Z; the axle follows it as its child.
    ItemTemplateSpec desc;
    desc.type = ItemType::Bearing;
    desc.templateName = "BearingPrefab";
    // The axle's offset of 0.05 is along the tipped body's Y axis, which points along the root's
    // +Z, so its centre lies at 0.04 + 0.05 = 0.09 from the face.
    desc.parts = {
        {.name = "BearingBody", .shape = PartShape::Cylinder, .size = {0.4f, 0.08f, 0.4f},
         .position = {0, 0, 0.04f}, .euler = {90, 0, 0}, .look = Look::Paint, .dynamic = true},
        {.name = "Axle", .shape = PartShape::Cylinder, .size = {0.12f, 0.1f, 0.12f}, .position = {0, 0.05f, 0},
         .look = Look::DarkMetal, .dynamic = true, .parent = "BearingBody"},
        {.name = "RotationIcon", .shape = PartShape::Box, .size = {0.3f, 0.06f, 0.01f},
         .position = {0, 0, 0.09f}, .look = Look::Yellow, .dynamic = true, .active = false},
    };
    desc.markers = {
        {.name = "IndexText", .position = {0, 0, 0.1f}, .euler = {0, 180, 0}, .kind = MarkerKind::Text},
    };
    desc.points = {
        {.name = "BearingConnection", .position = {0.12f, 0, 0.1f}, .limit = 1},
    };
    // Built bare, the tree gets no MultiBlock, proxies or renderer lists; the bearing's own links
    // are set below instead.
    GameObject* root = TreeBuilder(desc, true).Run();
    // The Paintable sits beside the Bearing on the body, as Block::SetBearing looks it up there.
    Transform* t = root->transform();
    // The names looked up here and below must match those in the description above, as the results
    // are used directly.
    GameObject* body = t->Find("BearingBody")->gameObject();
    // Replaces the root's layer, which MakePart gave to the body.
    body->SetLayer(ItemLayers::Of(ItemLayers::Bearing));
    auto* renderer = body->GetComponent<MeshRenderer>();
    auto* trigger = body->AddComponent<BoxCollider>();
    // The size is in the body's own frame, so the thin side of 0.1 lies along the axis that points
    // out of the face.
    trigger->SetSize({0.4f, 0.1f, 0.4f});
    trigger->SetIsTrigger(true);
    auto* bearing = body->AddComponent<Bearing>();
    bearing->RootObject = root;
    bearing->MeshRenderer = renderer;
    bearing->RotationIcon = t->Find("RotationIcon")->gameObject();
    bearing->IndexText = t->Find("IndexText")->gameObject();
    auto* paintable = body->AddComponent<Paintable>();
    paintable->Bearing = true;
    // Only the body's renderer is listed, which leaves the axle and the icon out of the
    // paintable's renderers.
    paintable->Renderers.emplace_back(renderer);
    if (device) device(*root);
    return root;
}

// Makes a connection marker on its own, without a parent. MainObject and Index, which AddPoints
// fills in for an item's points, are not set here.
GameObject* ItemTemplateBuilder::BuildModConnectionPoint() {
    const PointSpec point{.name = "ConnectionPoint"};
    return MakePoint(point, ItemType::SimpleModBlock, nullptr)->gameObject();
}
