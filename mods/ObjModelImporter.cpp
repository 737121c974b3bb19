/*
 * Turns a Wavefront OBJ file into a parent object with one child per group or material, each child
 * with its own mesh. Import and ReadModel both go through Guarded into Build, which reads the
 * lines into positions, normals, uvs, shared corners and faces, sorts the faces by child and
 * material, and only then creates objects. Names gives each name an id and, separately, a place
 * among the children or the materials. Bad numbers, bad indices and exceeded limits are thrown as
 * exceptions, and Guarded turns them into a null result with an error text. Import can also read a
 * material library, while ReadModel works from a base material.
 */
#include "mods/ObjModelImporter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "mods/ModFiles.h"
#include "mods/TextureLoader.h"

namespace {

// The modes differ in more than materials. Import keeps the file's coordinates and mirrors each
// child with a scale of -1 on x; Reader negates x in the vertices themselves and reverses the
// triangles. They also split tokens and read a third vector number differently.
enum class Mode { Import, Reader };

// The keyword is tokens[0]. `rest` keeps a name with blanks whole: "usemtl dark red" gives "dark
// red". A line of one word has that word as its rest, so a bare "g" names a group "g".
struct Line {
    std::vector<std::string> tokens;
    std::string rest;
};

std::string_view Trim(std::string_view s) {
    // The carriage return is in the set because lines are cut at the line feed alone, so files
    // with Windows line ends would otherwise keep it on their last token.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Import: pairs of blanks become one in a single pass (three leave two: an empty token).
// Reader: any run of white space separates tokens.
Line Tokenize(std::string_view raw, Mode mode) {
    const std::string_view t = Trim(raw);
    std::string s;
    if (mode == Mode::Import) {
        // "v  1   2" becomes "v 1  2", which splits into "v", "1", "" and "2". Tabs are left alone
        // in this mode and do not separate tokens.
        for (size_t i = 0; i < t.size(); ++i) {
            s += t[i];
            if (t[i] == ' ' && i + 1 < t.size() && t[i + 1] == ' ') ++i;
        }
    } else {
        bool blank = false;
        // `blank` remembers whether the last character written was a separator, so a mixed run of
        // tabs and spaces leaves a single space.
        for (const char c : t) {
            const bool b = c == ' ' || c == '\t';
            if (b && blank) continue;
            s += b ? ' ' : c;
            blank = b;
        }
    }
    Line line;
    const size_t first = s.find(' ');
    line.rest = first == std::string::npos ? s : s.substr(first + 1);
    size_t start = 0;
    // At least one token is pushed, even for an empty line, whose only token is an empty string.
    // Callers can read tokens[0] but may find it empty.
    while (true) {
        const size_t end = s.find(' ', start);
        line.tokens.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return line;
}

float ParseFloat(const std::string& text) {
    // Locale-free: a point is the decimal separator whatever the device's language.
    float v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over by hand.
    if (b != e && *b == '+') ++b;
    const auto [p, ec] = std::from_chars(b, e, v);
    // The whole text must be used up: "1.5x" stops at the x and is refused, as is an empty token.
    if (ec != std::errc() || p != e) throw std::runtime_error("bad number \"" + text + "\"");
    // A NaN, infinite or absurd number would make the mesh's bounds, and everything placed by them,
    // unusable.
    if (!std::isfinite(v) || std::fabs(v) > ObjModelImporter::kMaxCoordinate)
        throw std::runtime_error("number out of range \"" + text + "\"");
    return v;
}

// Strict like ParseFloat, so an empty part such as the end of "5/" throws. A negative number is
// parsed here, and the face code decides what to do with it.
int ParseIndex(std::string_view text) {
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) throw std::runtime_error("bad index \"" + std::string(text) + "\"");
    return v;
}

// tokens[0] is the keyword, so two numbers are the minimum and z is 0 unless it is read.
Vector3 ParseVector(const std::vector<std::string>& tokens, Mode mode) {
    if (tokens.size() < 3) throw std::runtime_error("vector with too few numbers");
    Vector3 v{ParseFloat(tokens[1]), ParseFloat(tokens[2]), 0};
    // "v 1 2 3 1" has five tokens: Reader takes z = 3 and ignores the last number, while Import
    // reads z only from exactly four tokens and leaves it 0.
    if (mode == Mode::Import ? tokens.size() == 4 : tokens.size() >= 4) v.z = ParseFloat(tokens[3]);
    return v;
}

// The factor scales the three colour parts but not alpha, which is fixed at 1.
Color ParseColor(const std::vector<std::string>& tokens, float factor) {
    if (tokens.size() < 4) throw std::runtime_error("colour with too few numbers");
    return {ParseFloat(tokens[1]) * factor, ParseFloat(tokens[2]) * factor, ParseFloat(tokens[3]) * factor, 1};
}

struct Corner {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// A face names its material and mesh (child) by their ids in Names.
struct Face {
    int material;
    int mesh;
    std::array<int, 3> corners;
};

// Every group and material name met, once each, with its place among the children and the
// materials (-1 until a line makes it one).
struct Names {
    std::vector<std::string> text;
    std::vector<int> childAt, materialAt;
    std::unordered_map<std::string, int> ids;
    int children = 0, materials = 0, named = 0;

    // A new name gets the current size of `text` as its id, and the three vectors grow together,
    // so an id indexes each of them. A known name returns its old id.
    int Id(const std::string& name) {
        const auto [it, added] = ids.emplace(name, int(text.size()));
        if (added) {
            text.push_back(name);
            childAt.push_back(-1);
            materialAt.push_back(-1);
        }
        return it->second;
    }
    // Places are handed out in the order of first use, and a repeated name keeps its place, so a
    // group that is reopened later in the file continues the same child.
    void AddChild(int id) {
        if (childAt[size_t(id)] >= 0) return;
        if (size_t(children) >= ObjModelImporter::kMaxGroups) throw std::runtime_error("too many groups");
        childAt[size_t(id)] = children++;
    }
    // `fromFile`: named by a usemtl line (the cap counts those).
    void AddMaterial(int id, bool fromFile = true) {
        if (materialAt[size_t(id)] >= 0) return;
        // `named` moves only for names from the file, since the first test stops the second for
        // others. Reader's unnamed starting material therefore uses up none of the limit.
        if (fromFile && size_t(named++) >= ObjModelImporter::kMaxMaterials) throw std::runtime_error("too many materials");
        materialAt[size_t(id)] = materials++;
    }
};

struct CornerKeyHash {
    size_t operator()(const std::array<int, 3>& k) const {
        // The casts turn an absent index, -1, into a large unsigned value before shifting.
        // Different corners may share a hash, as {0, 1, 0} and {0, 0, 65536} do; the map still
        // compares the full arrays, so this costs only time.
        return std::hash<uint64_t>()((uint64_t(uint32_t(k[0])) << 32) ^ (uint64_t(uint32_t(k[1])) << 16) ^ uint32_t(k[2]));
    }
};

std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    // The size is asked for before reading, so a file over the limit is never loaded into memory.
    // `error` may be null.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    if (size > ObjModelImporter::kMaxFileBytes) {
        if (error) *error = "file too large: " + path.string();
        return std::nullopt;
    }
    return Files::ReadAllText(path, error);
}

// Hands over each line without its line feed. Text ending in a line feed gives one more, empty
// line, and empty text gives a single empty line, so the callback has to accept those.
template <class F>
void ForEachLine(const std::string& text, F&& f) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        f(std::string_view(text).substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
    }
}

GameObject* Build(const std::filesystem::path& path, Mode mode, const std::shared_ptr<Material>& baseMaterial,
                  std::string* error) {
    const auto text = ReadText(path, error);
    if (!text) return nullptr;
    const std::string fileName = path.stem().string();
    const std::filesystem::path folder = path.parent_path();

    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Corner> corners;
    std::unordered_map<std::array<int, 3>, int, CornerKeyHash> cornerKeys;
    bool hasNormals = false;
    Names names;
    std::vector<Face> faces;
    std::vector<std::shared_ptr<Material>> library;
    // These ids are reserved but have no place yet. In Import, faces before the first usemtl
    // belong to the unnamed material, which never gets a place, and are dropped.
    int material = names.Id("");
    int child = names.Id("default");
    if (mode == Mode::Reader) names.AddMaterial(material, false);  // faces before any usemtl still show

    ForEachLine(*text, [&](std::string_view raw) {
        if (raw.empty() || raw.front() == '#') return;
        const Line line = Tokenize(raw, mode);
        // Catches lines made up of white space alone, which passed the test for an empty line
        // above.
        if (line.tokens.empty() || line.tokens[0].empty()) return;
        const std::string& key = line.tokens[0];
        if (key == "mtllib") {
            if (mode != Mode::Import || !ObjModelImporter::LoadMaterialLibraries) return;
            const auto mtl = ObjModelImporter::ResolveFilePath(line.rest, folder, fileName);
            if (!mtl.empty()) library = ObjModelImporter::LoadMaterialLibrary(mtl);
        } else if (key == "g" || key == "o") {
            // When children are made per material, group lines are ignored and the usemtl branch
            // creates the children instead.
            if (ObjModelImporter::SplitByMaterial && mode == Mode::Import) return;
            child = names.Id(line.rest);
            names.AddChild(child);
        } else if (key == "usemtl") {
            material = names.Id(line.rest);
            names.AddMaterial(material);
            if (ObjModelImporter::SplitByMaterial && mode == Mode::Import) names.AddChild(material);
        } else if (key == "v") {
            positions.push_back(ParseVector(line.tokens, mode));
        } else if (key == "vn") {
            normals.push_back(ParseVector(line.tokens, mode));
        } else if (key == "vt") {
            const Vector3 v = ParseVector(line.tokens, mode);
            uvs.push_back({v.x, v.y});
        } else if (key == "f") {
            std::vector<int> face;
            for (size_t i = 1; i < line.tokens.size(); ++i) {
                const std::string& token = line.tokens[i];
                // Indices in the file count from 1, so 0 can stand for "not given"; after the
                // subtraction below it is -1.
                int p = 0, t = 0, n = 0;
                const size_t slash = token.find('/');
                const size_t slashes = std::count(token.begin(), token.end(), '/');
                // "7//3" has its first slash at 1, so the position is "7" and the normal starts
                // two characters later. This form also has two slashes, so it must be tested
                // before the next branch, which would try to parse the empty middle.
                if (token.find("//") != std::string::npos) {
                    p = ParseIndex(std::string_view(token).substr(0, slash));
                    n = ParseIndex(std::string_view(token).substr(slash + 2));
                } else if (slashes == 2) {
                    // For "7/2/3" the slashes are at 1 and 3, so the middle part is 3 - 1 - 1 = 1
                    // character long: "2".
                    const size_t second = token.find('/', slash + 1);
                    p = ParseIndex(std::string_view(token).substr(0, slash));
                    t = ParseIndex(std::string_view(token).substr(slash + 1, second - slash - 1));
                    n = ParseIndex(std::string_view(token).substr(second + 1));
                } else if (slashes == 1) {
                    p = ParseIndex(std::string_view(token).substr(0, slash));
                    t = ParseIndex(std::string_view(token).substr(slash + 1));
                } else {
                    p = ParseIndex(token);
                }
                // A position must already have been read when a face uses it. Zero and negative
                // indices end the import with an error, because the position is used below without
                // another check.
                if (p < 1 || size_t(p) > positions.size()) throw std::runtime_error("position index out of range");
                const int pi = p - 1, ni = n - 1, ti = t - 1;
                // Corners are shared only when position, normal and uv all agree. Two triangles of
                // a flat quad that repeat two identical corners need 4 entries, not 6, while a
                // position with two normals gets two entries.
                const std::array<int, 3> cornerKey{pi, ni, ti};
                const auto found = cornerKeys.find(cornerKey);
                if (found != cornerKeys.end()) {
                    face.push_back(found->second);
                    continue;
                }
                if (corners.size() >= ObjModelImporter::kMaxCorners) throw std::runtime_error("too many vertices");
                Corner c;
                c.position = positions[size_t(pi)];
                // A normal or uv index that is absent or beyond the list is tolerated, and the
                // corner keeps its default value. A single usable normal anywhere in the file sets
                // hasNormals for all children.
                if (ni >= 0 && size_t(ni) < normals.size()) {
                    c.normal = normals[size_t(ni)];
                    hasNormals = true;
                }
                if (ti >= 0 && size_t(ti) < uvs.size()) c.uv = uvs[size_t(ti)];
                cornerKeys.emplace(cornerKey, int(corners.size()));
                face.push_back(int(corners.size()));
                corners.push_back(c);
            }
            // Only triangles and quads are kept. Corners already added for another shape stay in
            // the list but reach no mesh, since vertices are copied through faces.
            if (face.size() != 3 && face.size() != 4) return;
            const int meshName = ObjModelImporter::SplitByMaterial && mode == Mode::Import ? material : child;
            // A quad 0 1 2 3 becomes the triangles 0 1 2 and 2 3 0, which share the edge from 0 to
            // 2 and keep the same turning direction.
            faces.push_back({material, meshName, {face[0], face[1], face[2]}});
            if (face.size() == 4) faces.push_back({material, meshName, {face[2], face[3], face[0]}});
        }
    });
    // A file without groups gets one child called "default", the name its faces already carry, so
    // they are kept.
    if (names.children == 0) names.AddChild(names.Id("default"));

    // One pass files each face under its child and material, in file order; faces of a name that
    // never became a child or a material (before any group, before any usemtl) are dropped.
    struct Filed {
        // `face` is an index into `faces`; the other two are places, not name ids.
        int child, material, face;
    };
    std::vector<Filed> filed;
    filed.reserve(faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const int c = names.childAt[size_t(faces[i].mesh)], m = names.materialAt[size_t(faces[i].material)];
        if (c >= 0 && m >= 0) filed.push_back({c, m, int(i)});
    }
    // Sorting puts the faces of one child, and within it of one material, next to each other, so
    // the loop below can walk the list once. Stability keeps file order inside each run.
    std::stable_sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
        return a.child != b.child ? a.child < b.child : a.material < b.material;
    });
    // Turns the id-to-place tables round, so that a place gives its name while the children are
    // built.
    std::vector<std::string> childNames(size_t(names.children)), materialNames(size_t(names.materials));
    for (size_t id = 0; id < names.text.size(); ++id) {
        if (names.childAt[id] >= 0) childNames[size_t(names.childAt[id])] = names.text[id];
        if (names.materialAt[id] >= 0) materialNames[size_t(names.materialAt[id])] = names.text[id];
    }
    size_t next = 0;  // the first filed face of the child being built

    // No object is created until the whole file has been parsed and filed, so a parse error leaves
    // nothing behind in the scene.
    GameObject* parent = GameObject::Create(fileName);
    for (int childIndex = 0; childIndex < names.children; ++childIndex) {
        const std::string& name = childNames[size_t(childIndex)];
        GameObject* go = GameObject::Create(name, parent->transform());
        // The scale does here what negating x does in Reader, so the vertices below are copied
        // unchanged.
        if (mode == Mode::Import) go->transform()->SetLocalScale({-1, 1, 1});
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(name);
        std::vector<Vector3> vs, ns;
        std::vector<Vector2> ts;
        std::vector<std::vector<int>> subMeshes;
        std::vector<std::string> childMaterials;
        // Lives for the whole child, across its materials, so submeshes share vertices where they
        // use the same corner.
        std::unordered_map<int, int> remap;
        // A child with no faces skips this loop and still becomes an object with an empty mesh.
        while (next < filed.size() && filed[next].child == childIndex) {
            const int materialIndex = filed[next].material;
            std::vector<int> list;
            for (; next < filed.size() && filed[next].child == childIndex && filed[next].material == materialIndex; ++next)
                for (int idx : faces[size_t(filed[next].face)].corners) list.push_back(idx);
            const std::string& m = materialNames[size_t(materialIndex)];
            // Rewrites file-wide corner numbers to this mesh's own. The list 10 11 12 12 13 10
            // becomes 0 1 2 2 3 0, with four vertices added.
            for (int& idx : list) {
                const auto [it, added] = remap.emplace(idx, int(vs.size()));
                if (added) {
                    const Corner& c = corners[size_t(idx)];
                    // Normals are negated on x together with the positions; otherwise the lighting
                    // would not match the mirrored surface.
                    vs.push_back(mode == Mode::Reader ? Vector3{-c.position.x, c.position.y, c.position.z} : c.position);
                    ns.push_back(mode == Mode::Reader ? Vector3{-c.normal.x, c.normal.y, c.normal.z} : c.normal);
                    ts.push_back(c.uv);
                }
                idx = it->second;
            }
            if (mode == Mode::Reader)  // mirrored x turns the winding round
                for (size_t i = 0; i + 2 < list.size(); i += 3) std::swap(list[i + 1], list[i + 2]);
            // Pushed in step with the submesh list, so material i belongs to submesh i.
            childMaterials.push_back(m);
            subMeshes.push_back(std::move(list));
        }
        mesh->SetVertices(std::move(vs));
        mesh->SetNormals(std::move(ns));
        mesh->SetUV(std::move(ts));
        mesh->SetSubMeshCount(int(subMeshes.size()));
        for (size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), int(i));
        // Calculated normals are used only when no face in the file had a usable one; otherwise
        // the copied ones stand.
        if (!hasNormals) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        std::vector<std::shared_ptr<Material>> materials;
        for (const std::string& m : childMaterials) {
            std::shared_ptr<Material> chosen;
            if (mode == Mode::Reader) {
                // Each entry gets its own copy, so a caller can set textures on this model without
                // changing baseMaterial or the other children.
                chosen = baseMaterial ? std::make_shared<Material>(*baseMaterial) : std::make_shared<Material>("Standard");
            } else {
                // The first library material with exactly this name wins, and children using the
                // same name share that one object. A name not found gets a plain "Standard"
                // material.
                for (const auto& lib : library)
                    if (lib && lib->name() == m) {
                        chosen = lib;
                        break;
                    }
                if (!chosen) chosen = std::make_shared<Material>("Standard");
            }
            chosen->SetName(m);
            materials.push_back(std::move(chosen));
        }
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
    }
    return parent;
}

GameObject* Guarded(const std::filesystem::path& path, Mode mode, const std::shared_ptr<Material>& base,
                    std::string* error) {
    try {
        return Build(path, mode, base, error);
    } catch (const std::exception& e) {
        // The file name goes in front, as in: cube.obj: vector with too few numbers. Errors from a
        // material library read during Build also end here, under the model's name.
        if (error) *error = path.filename().string() + ": " + e.what();
        return nullptr;
    }
}

}  // namespace

GameObject* ObjModelImporter::Import(const std::filesystem::path& path, std::string* error) {
    return Guarded(path, Mode::Import, nullptr, error);
}

// A null baseMaterial is accepted: Build then starts from "Standard".
GameObject* ObjModelImporter::ReadModel(const std::filesystem::path& path, const std::shared_ptr<Material>& baseMaterial,
                                        std::string* error) {
    return Guarded(path, Mode::Reader, baseMaterial, error);
}

std::filesystem::path ObjModelImporter::ResolveFilePath(const std::string& name, const std::filesystem::path& folder,
                                                        const std::string& fileName) {
    // Only inside the reading file's folder: the bare-path fallback (absolute or working-folder
    // names) would let a downloaded file read anything on the device.
    for (std::string entry : TextureSearchPaths) {
        const size_t at = entry.find("%FileName%");
        // 10 is the length of "%FileName%". With an entry "%FileName%_tex/", a file name "car" and
        // a name "a.png", the path tried is "car_tex/a.png"; entry and name are joined directly,
        // so a folder entry needs its own slash.
        if (at != std::string::npos) entry.replace(at, 10, fileName);
        const auto resolved = ModFiles::Resolve(folder, entry + name);
        if (resolved && Files::IsFile(*resolved)) return *resolved;
    }
    return {};
}

// An unreadable library gives an empty list without a message, and Build falls back to "Standard"
// materials. Bad numbers in it throw instead, so a direct caller has to be ready for exceptions.
std::vector<std::shared_ptr<Material>> ObjModelImporter::LoadMaterialLibrary(const std::filesystem::path& path) {
    std::vector<std::shared_ptr<Material>> result;
    const auto text = ReadText(path, nullptr);
    if (!text) return result;
    const std::filesystem::path folder = path.parent_path();
    const std::string fileName = path.stem().string();
    std::shared_ptr<Material> current;
    ForEachLine(*text, [&](std::string_view raw) {
        const Line line = Tokenize(raw, Mode::Import);
        if (line.tokens.empty()) return;
        const std::string& key = line.tokens[0];
        if (key == "newmtl") {
            // A material is filed when the next one starts; the last one is filed after the loop.
            if (current) result.push_back(current);
            current = std::make_shared<Material>("Standard");
            // The rest of the line is used so that a name with blanks matches the one Build takes
            // from usemtl in the same way.
            current->SetName(line.rest);
            return;
        }
        if (!current) return;  // a statement before any newmtl has nothing to apply to
        if (key == "Kd") {
            current->SetColor("_Color", ParseColor(line.tokens, 1));
        } else if (key == "map_Kd") {
            const auto file = ResolveFilePath(line.rest, folder, fileName);
            // A texture that cannot be found or loaded is left out, and the material keeps its
            // other settings.
            if (!file.empty())
                if (auto t = TextureLoader::LoadTexture(file.string(), false)) current->SetTexture("_MainTex", t);
        } else if (key == "map_Bump") {
            const auto file = ResolveFilePath(line.rest, folder, fileName);
            if (!file.empty()) {
                if (auto t = TextureLoader::LoadTexture(file.string(), true)) current->SetTexture("_BumpMap", t);
                current->EnableKeyword("_NORMALMAP");
            }
        } else if (key == "Ks") {
            current->SetColor("_SpecColor", ParseColor(line.tokens, 1));
        } else if (key == "Ka") {
            // Ambient colour is used as a faint glow: "Ka 1 1 1" gives an emission of 0.05 in each
            // part.
            current->SetColor("_EmissionColor", ParseColor(line.tokens, 0.05f));
            current->EnableKeyword("_EMISSION");
        } else if (key == "d") {
            if (line.tokens.size() < 2) throw std::runtime_error("d without a value");
            const float alpha = ParseFloat(line.tokens[1]);
            // A value of 1 or more leaves the material opaque. Below 1 the alpha goes into the
            // existing colour, and the shader settings change together: alpha blending on, alpha
            // test and premultiply off, and no depth writing.
            if (alpha < 1) {
                Color c = current->color();
                c.a = alpha;
                current->SetColor(c);
                current->SetFloat("_Mode", 3);
                current->SetInt("_SrcBlend", 5);
                current->SetInt("_DstBlend", 10);
                current->SetInt("_ZWrite", 0);
                current->DisableKeyword("_ALPHATEST_ON");
                current->EnableKeyword("_ALPHABLEND_ON");
                current->DisableKeyword("_ALPHAPREMULTIPLY_ON");
                current->SetRenderQueue(3000);
            }
        } else if (key == "Ns") {
            if (line.tokens.size() < 2) throw std::runtime_error("Ns without a value");
            // The file's exponent is scaled down to a smoothness: "Ns 250" gives 0.25.
            current->SetFloat("_Glossiness", ParseFloat(line.tokens[1]) / 1000.0f);
        }
    });
    // Without this the last material of the file, or the only one, would be lost; a file with no
    // newmtl adds nothing.
    if (current) result.push_back(current);
    return result;
}
