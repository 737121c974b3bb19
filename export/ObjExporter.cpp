#include "export/ObjExporter.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "export/ExportFormat.h"
#include "export/ExportFormatRegistry.h"
#include "export/detail/FloatChars.h"
#include "export/detail/TempFileOutput.h"

namespace {

// OBJ text collects in one buffer and leaves in writes of at least 256 KiB, which file outputs pass straight
// to the system; every line is formed in place, in room for the longest (a face with a whole corner slot
// copied at its last corner).
constexpr std::size_t kFlushAt = 1 << 18;
constexpr std::size_t kLineRoom = 256;
constexpr std::size_t kTextSize = kFlushAt + kLineRoom;
constexpr std::size_t kCornerSlot = 32;
constexpr std::uint8_t kLongCorner = 0xFF;  // a corner text longer than its slot, formed every time

// Number text is most of the file: each line is formed in a stack buffer and appended once.
void AppendFloats(std::string& out, detail::FloatTextCache& numbers, std::initializer_list<float> values) {
    char line[3 * (1 + detail::kGeneralFloatChars)];
    char* at = line;
    for (const float v : values) {
        if (at == line + sizeof line) {  // more than three: flush what is formed
            out.append(line, at);
            at = line;
        }
        *at++ = ' ';
        at = numbers.Write(at, v);
    }
    out.append(line, at);
}

// " x y z" straight into the OBJ text.
char* WriteFloats(char* at, detail::FloatTextCache& numbers, std::initializer_list<float> values) {
    for (const float v : values) {
        *at++ = ' ';
        at = numbers.Write(at, v);
    }
    return at;
}

// 7, 7/3, 7//5 or 7/3/5; needs 34 chars.
char* WriteCorner(char* at, std::int32_t position, std::int32_t uv, std::int32_t normal) {
    at = std::to_chars(at, at + 11, position).ptr;
    if (uv >= 1) {
        *at++ = '/';
        at = std::to_chars(at, at + 11, uv).ptr;
    }
    if (normal >= 1) {
        *at++ = '/';
        if (uv < 1) *at++ = '/';
        at = std::to_chars(at, at + 11, normal).ptr;
    }
    return at;
}

// Equal values give equal keys: -0 is 0 and every NaN is one NaN, as exact float comparison of map keys sees
// them.
std::uint32_t KeyBits(float v) {
    if (v == 0.0f) return 0;
    if (v != v) return 0x7FC00000u;
    return std::bit_cast<std::uint32_t>(v);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// An optional sign and decimal digits that fit 32 bits.
bool ParseInt32(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (text[0] == '-') v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    out = v;
    return true;
}

std::string ToLower(std::string_view s) { return ExportFormatRegistry::ToLower(s); }

}  // namespace

// An export's tables and lists take megabytes for a large mesh. Memory that fresh comes from the system
// page by page, zeroed, which cost more than forming the text; so the thread keeps one export's storage,
// emptied, for the next (only up to kKeptScratchBytes, so one huge export is not held for good).
struct ObjExporter::Scratch {
    Table<Vector3> positions, normals;
    Table<Vector2> uvs;
    std::vector<FaceCorner> known;
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> used;
    std::vector<std::uint8_t> cornerLength;
    std::vector<char> cornerText;
    std::vector<std::uint64_t> hashes;
    std::vector<Vector3> points;
    std::vector<Vector2> flatPoints;
    std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(kTextSize);
    detail::FloatTextCache numbers;  // the texts of values, whichever export they came from

    template <class V>
    static std::size_t Bytes(const std::vector<V>& v) {
        return v.capacity() * sizeof(V);
    }
    template <class V>
    static std::size_t Bytes(const Table<V>& t) {
        return Bytes(t.values) + Bytes(t.keys) + Bytes(t.slots);
    }
    std::size_t Bytes() const {
        return Bytes(positions) + Bytes(normals) + Bytes(uvs) + Bytes(known) + Bytes(order) + Bytes(used) +
               Bytes(cornerLength) + Bytes(cornerText) + Bytes(hashes) + Bytes(points) + Bytes(flatPoints);
    }
    template <class V>
    static void Clear(Table<V>& t) {
        t.values.clear();
        t.keys.clear();
        t.slots.clear();
    }
};

std::unique_ptr<ObjExporter::Scratch>& ObjExporter::SpareScratch() {
    thread_local std::unique_ptr<Scratch> spare;
    return spare;
}

std::unique_ptr<ObjExporter::Scratch> ObjExporter::TakeScratch() {
    if (SpareScratch()) return std::move(SpareScratch());
    return std::make_unique<Scratch>();
}

void ObjExporter::KeepScratch(std::unique_ptr<Scratch> scratch) {
    constexpr std::size_t kKeptScratchBytes = std::size_t{64} << 20;
    if (scratch->Bytes() > kKeptScratchBytes) return;
    Scratch::Clear(scratch->positions);
    Scratch::Clear(scratch->normals);
    Scratch::Clear(scratch->uvs);
    SpareScratch() = std::move(scratch);
}

void ObjExporter::FaceCorner::AppendTo(std::string& out) const {
    char text[40];
    out.append(text, WriteCorner(text, position, uv, normal));
}

std::size_t ObjExporter::KeyHash::operator()(const Key& k) const noexcept {
    // splitmix64 finaliser over the packed bits: float patterns differ mostly in their low mantissa bits.
    std::uint64_t h = (std::uint64_t{k.bits[0]} << 32 | k.bits[1]) ^ (std::uint64_t{k.bits[2]} * 0x9E3779B97F4A7C15ull);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

ObjExporter::Key ObjExporter::KeyOf(const Vector3& v) { return {{KeyBits(v.x), KeyBits(v.y), KeyBits(v.z)}}; }
ObjExporter::Key ObjExporter::KeyOf(const Vector2& v) { return {{KeyBits(v.x), KeyBits(v.y), 0}}; }

const ExportFormat& ObjExporter::Format() {
    static const ExportFormat format("OBJ wavefront", "obj", "text/plain", AxisConvention::RightHandedYUp,
                                     [](const ExportOptions& o) { return std::make_unique<ObjExporter>(o); });
    static const bool registered = (ExportFormatRegistry::Register(format), true);
    (void)registered;
    return format;
}

ObjExporter::ObjExporter(const ExportOptions& options)
    : MeshExportWriter(options),
      scratch_(TakeScratch()),
      positions_(scratch_->positions),
      normals_(scratch_->normals),
      uvs_(scratch_->uvs),
      numbers_(&scratch_->numbers),
      text_(scratch_->text.get()) {
    objFile_ = std::make_unique<detail::TempFileOutput>(options.FileName());
    mtlFile_ = std::make_unique<detail::TempFileOutput>(MaterialPath(options.FileName()));
    obj_ = &objFile_->stream();
    mtl_ = &mtlFile_->stream();
    WriteHeader();
}

ObjExporter::ObjExporter(const ExportOptions& options, std::ostream& obj, std::ostream* mtl)
    : MeshExportWriter(options),
      scratch_(TakeScratch()),
      positions_(scratch_->positions),
      normals_(scratch_->normals),
      uvs_(scratch_->uvs),
      numbers_(&scratch_->numbers),
      obj_(&obj),
      mtl_(mtl),
      text_(scratch_->text.get()) {
    WriteHeader();
}

ObjExporter::~ObjExporter() {  // undisposed files are dropped by their TempFileOutput
    KeepScratch(std::move(scratch_));
}

void ObjExporter::WriteHeader() {
    if (Options().FileName().empty()) return;
    PutText("mtllib " + BaseName(Options().FileName()) + ".mtl\n\n");
}

std::string ObjExporter::BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < name.size()) name.resize(dot);
    return name;
}

std::string ObjExporter::MaterialPath(const std::string& path) {
    const std::string ext = ExportFormatRegistry::PathExtension(path);
    return path.substr(0, path.size() - ext.size()) + ".mtl";
}

template <class V>
void ObjExporter::Rehash(Table<V>& table, std::size_t slotCount) {
    table.slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t k = 0; k < table.keys.size(); ++k) {
        const std::uint64_t hash = KeyHash{}(table.keys[k]);
        std::size_t h = hash & mask;
        while (table.slots[h] != 0) h = (h + 1) & mask;
        table.slots[h] = (hash & 0xFFFFFFFF00000000ull) | (k + 1);
    }
}

template <class V>
void ObjExporter::Reserve(Table<V>& table, std::size_t more) {
    const std::size_t count = table.keys.size() + more;
    if (count > table.keys.capacity()) {  // geometric, so many small meshes do not copy the table each time
        table.keys.reserve(std::max(count, table.keys.capacity() * 2));
        table.values.reserve(std::max(count, table.values.capacity() * 2));
    }
    std::size_t slots = std::max<std::size_t>(64, table.slots.size());
    while ((count + 1) * 2 > slots) slots *= 2;
    if (slots != table.slots.size()) Rehash(table, slots);
}

template <class V>
std::int32_t ObjExporter::AddUnique(const V& value, std::uint64_t hash, std::int32_t& counter, Table<V>& table) {
    if ((table.keys.size() + 1) * 2 > table.slots.size()) Rehash(table, std::max<std::size_t>(64, table.slots.size() * 2));
    const Key key = KeyOf(value);
    const std::size_t mask = table.slots.size() - 1;
    const std::uint64_t fingerprint = hash & 0xFFFFFFFF00000000ull;
    std::size_t h = hash & mask;
    // The slot's copy of the hash's high half spares a look at the stored key for almost every other value.
    while (const std::uint64_t slot = table.slots[h]) {
        const auto index = static_cast<std::int32_t>(slot & 0xFFFFFFFFu);
        if ((slot & 0xFFFFFFFF00000000ull) == fingerprint) {
            const Key& known = table.keys[static_cast<std::size_t>(index - 1)];
            if (known.bits[0] == key.bits[0] && known.bits[1] == key.bits[1] && known.bits[2] == key.bits[2])
                return index;  // OBJ indices start at 1
        }
        h = (h + 1) & mask;
    }
    table.keys.push_back(key);
    table.values.push_back(value);
    table.slots[h] = fingerprint | table.keys.size();
    return counter++;
}

template <class V>
std::vector<V>& ObjExporter::ScratchValues(Scratch& scratch) {
    if constexpr (std::is_same_v<V, Vector3>) return scratch.points;
    else return scratch.flatPoints;
}

template <class V, class Get>
void ObjExporter::AddUniqueInOrder(const std::vector<std::uint32_t>& order, Get get, std::int32_t& counter,
                                   Table<V>& table, std::vector<FaceCorner>& known, std::int32_t FaceCorner::*field) {
    // Lookups land on random slots of a table far larger than the cache: hashing every value first lets each
    // slot be fetched a few lookups before it is needed.
    constexpr std::size_t kAhead = 8;
    std::vector<V>& values = ScratchValues<V>(*scratch_);
    values.clear();
    values.reserve(order.size());
    std::vector<std::uint64_t>& hashes = scratch_->hashes;
    hashes.clear();
    hashes.reserve(order.size());
    for (const std::uint32_t at : order) {
        values.push_back(get(at));
        hashes.push_back(KeyHash{}(KeyOf(values.back())));
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) __builtin_prefetch(&table.slots[hashes[k + kAhead] & (table.slots.size() - 1)]);
        known[order[k]].*field = AddUnique(values[k], hashes[k], counter, table);
    }
}

void ObjExporter::WriteMesh(ExportMesh mesh) {
    if (disposed_) throw std::logic_error("NorvixExport: OBJ writer used after Dispose");
    const ::Mesh& data = mesh.Mesh();
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector3>& normals = mesh.Normals();
    const std::vector<Vector2>& uvs = mesh.Uv();
    const Matrix4x4& matrix = mesh.Matrix();
    const std::size_t firstPosition = positions_.values.size();
    const std::size_t firstNormal = normals_.values.size();
    const std::size_t firstUv = uvs_.values.size();

    // At most one new entry per vertex: size the tables once for this mesh instead of growing them in steps.
    Reserve(positions_, vertices.size());
    if (!normals.empty()) Reserve(normals_, normals.size());
    if (!uvs.empty()) Reserve(uvs_, uvs.size());

    const int subMeshes = data.subMeshCount();
    // A vertex always gives the same corner, so each is converted and looked up once, when first used;
    // the indices and their order are those of a lookup per corner. The faces are written from this table in
    // a second pass over the triangles.
    std::vector<FaceCorner>& known = scratch_->known;
    known.assign(vertices.size(), FaceCorner{0, -1, -1});
    std::vector<std::uint32_t>& order = scratch_->order;  // vertices in the order of their first use
    order.clear();
    order.reserve(vertices.size());
    std::array<int, 3> tri{};
    {
        std::vector<std::uint8_t>& used = scratch_->used;  // bytes: a bit vector's masks cost more per corner
        used.assign(vertices.size(), 0);
        for (int s = 0; s < subMeshes; ++s) {
            const std::vector<int>& indices = data.GetTriangles(s);
            for (std::size_t t = 0; t < indices.size() / 3; ++t) {
                RemapTriangles(indices, t, tri);
                for (const int i : tri) {
                    const auto at = static_cast<std::size_t>(i);
                    if (used.at(at)) continue;
                    used[at] = 1;
                    order.push_back(static_cast<std::uint32_t>(at));
                }
            }
        }
    }
    // Each table numbers its values on its own, so filling one table after the other gives the same indices
    // as a lookup of all three per vertex.
    AddUniqueInOrder(
        order, [&](std::uint32_t at) { return TransformVertex(matrix, vertices[at]); }, nextPosition_, positions_, known,
        &FaceCorner::position);
    if (!normals.empty()) {
        AddUniqueInOrder(
            order, [&](std::uint32_t at) { return TransformDirection(matrix, normals.at(at)); }, nextNormal_, normals_,
            known, &FaceCorner::normal);
    }
    if (!uvs.empty())
        AddUniqueInOrder(order, [&](std::uint32_t at) { return uvs.at(at); }, nextUv_, uvs_, known, &FaceCorner::uv);

    PutText("o " + ObjectName(mesh) + "\n");
    for (std::size_t k = firstPosition; k < positions_.values.size(); ++k) {
        const Vector3& v = positions_.values[k];
        char* at = TextRoom();
        *at++ = 'v';
        at = WriteFloats(at, *numbers_, {v.x, v.y, v.z});
        *at++ = '\n';
        textUsed_ = static_cast<std::size_t>(at - text_);
        FlushText(false);
    }
    for (std::size_t k = firstUv; k < uvs_.values.size(); ++k) {
        const Vector2& v = uvs_.values[k];
        char* at = TextRoom();
        *at++ = 'v';
        *at++ = 't';
        at = WriteFloats(at, *numbers_, {v.x, v.y});
        *at++ = '\n';
        textUsed_ = static_cast<std::size_t>(at - text_);
        FlushText(false);
    }
    for (std::size_t k = firstNormal; k < normals_.values.size(); ++k) {
        const Vector3& v = normals_.values[k];
        char* at = TextRoom();
        *at++ = 'v';
        *at++ = 'n';
        at = WriteFloats(at, *numbers_, {v.x, v.y, v.z});
        *at++ = '\n';
        textUsed_ = static_cast<std::size_t>(at - text_);
        FlushText(false);
    }

    std::vector<std::shared_ptr<Material>> materials;
    bool hasMaterials = false;
    if (GameObject* source = mesh.Source()) {
        if (auto* renderer = source->GetComponent<Renderer>()) {
            materials = renderer->sharedMaterials();
            hasMaterials = true;
        }
    }
    // Each vertex's corner text is formed once and copied for every face that uses it.
    std::vector<char>& cornerSlots = scratch_->cornerText;
    if (cornerSlots.size() < vertices.size() * kCornerSlot) cornerSlots.resize(vertices.size() * kCornerSlot);
    char* const cornerText = cornerSlots.data();
    std::vector<std::uint8_t>& cornerLength = scratch_->cornerLength;
    cornerLength.assign(vertices.size(), 0);
    for (int s = 0; s < subMeshes; ++s) {
        // An empty material slot gets no usemtl line, like a slot past the end of the array.
        if (hasMaterials && static_cast<std::size_t>(s) < materials.size() && materials[static_cast<std::size_t>(s)]) {
            PutText("usemtl " + MaterialName(materials[static_cast<std::size_t>(s)]) + "\n");
        }
        const std::vector<int>& indices = data.GetTriangles(s);
        for (std::size_t t = 0; t < indices.size() / 3; ++t) {
            RemapTriangles(indices, t, tri);
            char* at = TextRoom();
            *at++ = 'f';
            for (const int i : tri) {
                const auto v = static_cast<std::size_t>(i);
                *at++ = ' ';
                if (cornerLength[v] == 0) {
                    const FaceCorner& c = known[v];
                    char* slot = cornerText + v * kCornerSlot;
                    char* end = WriteCorner(at, c.position, c.uv, c.normal);
                    const auto length = static_cast<std::size_t>(end - at);
                    if (length <= kCornerSlot) std::memcpy(slot, at, length);
                    cornerLength[v] = length <= kCornerSlot ? static_cast<std::uint8_t>(length) : kLongCorner;
                    at = end;
                } else if (cornerLength[v] != kLongCorner) {
                    std::memcpy(at, cornerText + v * kCornerSlot, kCornerSlot);
                    at += cornerLength[v];
                } else {
                    const FaceCorner& c = known[v];
                    at = WriteCorner(at, c.position, c.uv, c.normal);
                }
            }
            *at++ = '\n';
            textUsed_ = static_cast<std::size_t>(at - text_);
            FlushText(false);
        }
    }
    FlushText(false);
}

std::string ObjExporter::ObjectName(const ExportMesh& mesh) {
    GameObject* source = mesh.Source();
    if (source == nullptr) return UniqueName(mesh.Mesh().name());
    return TransformPath(source->transform());
}

std::string ObjExporter::TransformPath(Transform* transform) {
    if (transform == nullptr) return {};
    const auto cached = transformNames_.find(transform->GetInstanceID());
    if (cached != transformNames_.end()) return cached->second;
    std::string name = transform->gameObject()->name();
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.resize(name.size() - kClone.size());
    if (Transform* parent = transform->parent()) name = TransformPath(parent) + "/" + name;
    name = UniqueName(name);
    transformNames_.emplace(transform->GetInstanceID(), name);
    return name;
}

std::string ObjExporter::UniqueName(const std::string& name) {
    const auto [it, added] = nameCounts_.try_emplace(name, 1);
    if (added) return name;
    const std::int64_t c = it->second++;
    return name + ":" + std::to_string(c);
}

std::string ObjExporter::MaterialName(const std::shared_ptr<const Material>& material) {
    if (mtl_ == nullptr) return material->name();
    const auto known = materialNames_.find(material.get());
    if (known != materialNames_.end()) return known->second;
    const std::string n = UniqueMaterialName(*material);

    mtlText_ += "newmtl ";
    mtlText_ += n;
    mtlText_ += "\nKd";
    const Color main = material->color();
    AppendFloats(mtlText_, *numbers_, {main.r, main.g, main.b});
    mtlText_ += '\n';
    if (ToLower(material->shader()).find("specular") != std::string::npos) {
        const Color specular = material->GetColor("_SpecColor");
        mtlText_ += "Ks";
        AppendFloats(mtlText_, *numbers_, {specular.r, specular.g, specular.b});
        mtlText_ += "\nNs";
        AppendFloats(mtlText_, *numbers_, {material->GetFloat("_Glossiness") * 1000.0f});
        mtlText_ += '\n';
    }
    const float mode = material->GetFloat("_Mode");
    if (mode == 2.0f || mode == 3.0f) {
        mtlText_ += 'd';
        AppendFloats(mtlText_, *numbers_, {main.a});
        mtlText_ += '\n';
    }
    mtlText_ += '\n';
    FlushMtl();

    materialNames_.emplace(material.get(), n);
    keptMaterials_.push_back(material);
    return n;
}

std::string ObjExporter::UniqueMaterialName(const Material& material) {
    std::string base;
    const std::string& raw = material.name();
    for (std::size_t i = 0; i < raw.size();) {
        if (IsSpace(raw[i])) {
            base += '_';
            while (i < raw.size() && IsSpace(raw[i])) ++i;
        } else {
            base += raw[i++];
        }
    }

    if (const auto it = materialNameCounts_.find(base); it != materialNameCounts_.end()) {
        const std::int64_t c = it->second++;
        return base + "_" + std::to_string(c);
    }
    const std::size_t underscore = base.find_last_of('_');
    std::int64_t k = 0;
    if (underscore == std::string::npos || !ParseInt32(std::string_view(base).substr(underscore + 1), k)) {
        materialNameCounts_[base] = 1;
        return base;
    }
    const std::string stem = base.substr(0, underscore);
    const auto stemCount = materialNameCounts_.find(stem);
    if (stemCount == materialNameCounts_.end()) {
        materialNameCounts_[stem] = k + 1;
        materialNameCounts_[base] = 1;
        return base;
    }
    if (stemCount->second < k) {
        stemCount->second = k + 1;
        return base;
    }
    const std::int64_t c = stemCount->second++;
    return stem + "_" + std::to_string(c);
}

void ObjExporter::FlushText(bool force) {
    if (textUsed_ == 0 || (!force && textUsed_ < kFlushAt)) return;
    obj_->write(text_, static_cast<std::streamsize>(textUsed_));
    textUsed_ = 0;
}

char* ObjExporter::TextRoom() {
    if (textUsed_ + kLineRoom > kTextSize) FlushText(true);
    return text_ + textUsed_;
}

void ObjExporter::PutText(std::string_view line) {
    if (textUsed_ + line.size() > kTextSize) FlushText(true);
    if (line.size() > kTextSize) {
        obj_->write(line.data(), static_cast<std::streamsize>(line.size()));
        return;
    }
    std::memcpy(text_ + textUsed_, line.data(), line.size());
    textUsed_ += line.size();
}

void ObjExporter::FlushMtl() {
    if (mtl_ == nullptr || mtlText_.empty()) return;
    mtl_->write(mtlText_.data(), static_cast<std::streamsize>(mtlText_.size()));
    mtlText_.clear();
}

void ObjExporter::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (abandoned()) {
        objFile_.reset();
        mtlFile_.reset();
        return;
    }
    FlushText(true);
    FlushMtl();
    obj_->flush();
    if (mtl_ != nullptr) mtl_->flush();
    if (objFile_) objFile_->Commit();
    if (mtlFile_) mtlFile_->Commit();
    if (!objFile_ && !*obj_) throw std::runtime_error("NorvixExport: Cannot write the OBJ stream");
}
