/*
 * Holds a mesh's vertex arrays, its triangle lists per sub-mesh and its bounds, checks data on the
 * way in, and derives normals, bounds and combined meshes. Vertices go in first, because the
 * per-vertex setters compare their size with the vertex count and SetTriangles checks each index
 * against it. A setter that fails logs, returns false and leaves the mesh as it was. Both public
 * combine calls end in Combine, which gathers the usable entries, sizes the output once and then
 * writes it part by part.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/platform/Debug.h"
#include "engine/render/detail/AssetId.h"

namespace {
// Lets GetTriangles return a reference even for a sub-mesh that does not exist.
const std::vector<int> kNoTriangles;

// Gives -1 when there are no indices, which lets SetVertices accept any list, even an empty one.
int MaxIndex(const std::vector<std::vector<int>>& subMeshes) {
    int m = -1;
    for (const auto& s : subMeshes)
        for (int i : s) m = std::max(m, i);
    return m;
}
}  // namespace

// Starts with one empty sub-mesh, so triangles can be set for sub-mesh 0 straight away.
Mesh::Mesh() : id_(detail::NextAssetId()), subMeshes_(1) {}

// The copy owns its own arrays and gets a fresh id.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_), id_(detail::NextAssetId()), vertices_(other.vertices_), normals_(other.normals_),
      tangents_(other.tangents_), uv_(other.uv_), uv2_(other.uv2_), colors_(other.colors_),
      boneWeights_(other.boneWeights_), bindposes_(other.bindposes_), subMeshes_(other.subMeshes_),
      bounds_(other.bounds_) {}

// Takes over the contents only; this mesh keeps its id.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    tangents_ = other.tangents_;
    uv_ = other.uv_;
    uv2_ = other.uv2_;
    colors_ = other.colors_;
    boneWeights_ = other.boneWeights_;
    bindposes_ = other.bindposes_;
    subMeshes_ = other.subMeshes_;
    bounds_ = other.bounds_;
    Touch();
    return *this;
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    const int maxIndex = MaxIndex(subMeshes_);
    // The size is cast to int because -1 compared with an unsigned size would count as huge. A
    // highest index of 5 needs at least 6 vertices.
    if (maxIndex >= int(vertices.size())) {
        Debug::LogError("Mesh.SetVertices: triangles reference vertex " + std::to_string(maxIndex) + " but only " +
                        std::to_string(vertices.size()) + " vertices given");
        return false;
    }
    // The other per-vertex arrays are not resized here, so their sizes can differ from the new
    // count until they are set again; Combine compares sizes before using them.
    vertices_ = std::move(vertices);
    Touch();
    return true;
}

// The check shared by all per-vertex setters. An empty list passes and removes the attribute; any
// other must have one value per vertex. The source is moved only after the check, so a failure
// keeps the old values.
template <class T>
bool Mesh::SetAttribute(std::vector<T>& dst, std::vector<T>&& src, const char* what) {
    if (!src.empty() && src.size() != vertices_.size()) {
        Debug::LogError(std::string("Mesh.") + what + ": " + std::to_string(src.size()) + " values for " +
                        std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    dst = std::move(src);
    Touch();
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> v) { return SetAttribute(normals_, std::move(v), "SetNormals"); }
bool Mesh::SetTangents(std::vector<Vector4> v) { return SetAttribute(tangents_, std::move(v), "SetTangents"); }
bool Mesh::SetUV(std::vector<Vector2> v) { return SetAttribute(uv_, std::move(v), "SetUV"); }
bool Mesh::SetUV2(std::vector<Vector2> v) { return SetAttribute(uv2_, std::move(v), "SetUV2"); }
bool Mesh::SetColors(std::vector<Color> v) { return SetAttribute(colors_, std::move(v), "SetColors"); }
bool Mesh::SetBoneWeights(std::vector<BoneWeight> v) { return SetAttribute(boneWeights_, std::move(v), "SetBoneWeights"); }

// Taken without a size check, unlike the per-vertex lists.
void Mesh::SetBindposes(std::vector<Matrix4x4> poses) {
    bindposes_ = std::move(poses);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count becomes 0. Growing adds empty sub-meshes; shrinking drops the last ones
    // with their triangles.
    subMeshes_.resize(size_t(std::max(count, 0)));
    Touch();
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh.SetTriangles: sub-mesh " + std::to_string(subMesh) + " out of range (count " +
                        std::to_string(subMeshCount()) + ")");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: index count " + std::to_string(triangles.size()) + " is not a multiple of 3");
        return false;
    }
    // Every index is checked before anything is stored, so the code that later uses indices to
    // address vertices need not check again.
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh.SetTriangles: index " + std::to_string(i) + " out of range (vertex count " +
                            std::to_string(vertexCount()) + ")");
            return false;
        }
    subMeshes_[size_t(subMesh)] = std::move(triangles);
    // Covers all vertices of the mesh, not just those this sub-mesh uses.
    if (calculateBounds) RecalculateBounds();
    Touch();
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    // The old sub-meshes are swapped out, not copied, so the mesh has exactly one while the new
    // list is checked. On failure the swap back restores all of them.
    std::vector<std::vector<int>> saved;
    saved.swap(subMeshes_);
    subMeshes_.resize(1);
    if (!SetTriangles(std::move(triangles), 0)) {
        subMeshes_.swap(saved);
        return false;
    }
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
    return subMeshes_[size_t(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    // Counted first so that the joined list is allocated once. Sub-meshes follow each other in
    // order, and their borders are lost.
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    all.reserve(n);
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::SetBounds(const Bounds& b) {
    bounds_ = b;
    Touch();
}

void Mesh::RecalculateNormals() {
    // One sum per vertex: triangles sharing a vertex blend into a smooth normal, while separate
    // vertices at the same position keep their own and so give a hard edge.
    std::vector<Vector3> sum(vertices_.size(), Vector3::zero);
    for (const auto& s : subMeshes_)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3& a = vertices_[size_t(s[t])];
            const Vector3& b = vertices_[size_t(s[t + 1])];
            const Vector3& c = vertices_[size_t(s[t + 2])];
            // Unnormalised: its length is twice the area, which weights the average.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            // Each corner gets the full face vector: a right triangle with legs 2 and 3 adds
            // length 6, one with legs 1 and 1 adds length 1.
            sum[size_t(s[t])] += n;
            sum[size_t(s[t + 1])] += n;
            sum[size_t(s[t + 2])] += n;
        }
    // No 1e-5 cut-off here (unlike Vector3::normalized), so tiny triangles keep a normal.
    for (Vector3& n : sum) {
        const float m = n.magnitude();
        // A vertex used by no triangle, or whose faces cancel out, gets a zero normal instead of a
        // division by zero.
        n = m > 0.0f ? n / m : Vector3::zero;
    }
    normals_ = std::move(sum);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds(Vector3::zero, Vector3::zero);
    } else {
        // Starting from a vertex rather than zero keeps the origin out of the box unless the mesh
        // reaches it.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (const Vector3& v : vertices_) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    // Back to one empty sub-mesh, as in a new mesh; name and id stay.
    subMeshes_.assign(1, {});
    bounds_ = Bounds(Vector3::zero, Vector3::zero);
    Touch();
}

namespace {

// The inverse transpose of an affine matrix's 3x3 part: its columns' cross products over the
// determinant, far cheaper than a general inverse. Others take the general route.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    // Elements 3, 7, 11 and 15 are the bottom row. Unless it is (0, 0, 0, 1) the 3x3 part alone
    // does not determine the inverse.
    if (m.m[3] != 0.0f || m.m[7] != 0.0f || m.m[11] != 0.0f || m.m[15] != 1.0f) return m.inverse().transpose();
    const Vector3 a(m.m[0], m.m[1], m.m[2]), b(m.m[4], m.m[5], m.m[6]), c(m.m[8], m.m[9], m.m[10]);
    const Vector3 bc = Vector3::Cross(b, c), ca = Vector3::Cross(c, a), ab = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, bc);
    // A zero determinant would make the factor below infinite.
    if (det == 0.0f) return m.inverse().transpose();
    const float k = 1.0f / det;
    Matrix4x4 out = Matrix4x4::identity;
    for (int row = 0; row < 3; ++row) {
        // For a scale of (2, 1, 1), bc is (1, 0, 0) and det is 2, so the first column becomes
        // (0.5, 0, 0): x of a normal is halved where positions double.
        out.m[row] = bc[row] * k;
        out.m[4 + row] = ca[row] * k;
        out.m[8 + row] = ab[row] * k;
    }
    return out;
}

}  // namespace

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    // With no target list, the count only selects the mode: 1 merges everything, 0 gives each
    // entry its own sub-mesh.
    Combine(combine, nullptr, mergeSubMeshes ? 1 : 0, useMatrices);
}

void Mesh::CombineMeshesIntoSubMeshes(const std::vector<CombineInstance>& combine, const std::vector<int>& subMeshOf,
                                      int subMeshCount) {
    Combine(combine, &subMeshOf, std::max(subMeshCount, 0), true);
}

void Mesh::Combine(const std::vector<CombineInstance>& combine, const std::vector<int>* subMeshOf, int subMeshCount,
                   bool useMatrices) {
    // The list must be tested too: a mapped combine with a count of 1 would otherwise pass for a
    // merge and skip the check of its targets.
    const bool mergeSubMeshes = !subMeshOf && subMeshCount == 1;
    // Built aside first: an entry may be this very mesh.
    struct Part {
        // Borrowed pointers into the source meshes. The entries in `combine` keep those meshes
        // alive for the whole call.
        const Mesh* mesh;
        const std::vector<int>* tris;
        Matrix4x4 m;
        size_t target;  // sub-mesh
    };
    std::vector<Part> parts;
    parts.reserve(combine.size());
    bool anyNormals = false, anyTangents = false, anyUv = false, anyUv2 = false, anyColors = false;
    for (size_t i = 0; i < combine.size(); ++i) {
        const CombineInstance& ci = combine[i];
        if (!ci.mesh) {
            Debug::LogError("Mesh.CombineMeshes: entry " + std::to_string(i) + " has no mesh, skipped");
            continue;
        }
        if (ci.subMeshIndex < 0 || ci.subMeshIndex >= ci.mesh->subMeshCount()) {
            Debug::LogError("Mesh.CombineMeshes: entry " + std::to_string(i) + " sub-mesh " +
                            std::to_string(ci.subMeshIndex) + " out of range, skipped");
            continue;
        }
        // Uses the number of accepted parts, not i, so skipped entries leave no gap: if entry 0 is
        // skipped, entry 1 fills sub-mesh 0.
        size_t target = mergeSubMeshes ? 0 : parts.size();
        if (subMeshOf) {
            // Entries beyond the end of the list get -1 and are skipped below.
            const int wanted = i < subMeshOf->size() ? (*subMeshOf)[i] : -1;
            if (wanted < 0 || wanted >= subMeshCount) {
                Debug::LogError("Mesh.CombineMeshes: entry " + std::to_string(i) + " target sub-mesh " +
                                std::to_string(wanted) + " out of range, skipped");
                continue;
            }
            target = size_t(wanted);
        }
        const Mesh& m = *ci.mesh;
        parts.push_back({&m, &m.subMeshes_[size_t(ci.subMeshIndex)], useMatrices ? ci.transform : Matrix4x4::identity,
                         target});
        const size_t n = m.vertices_.size();
        // An attribute is kept if at least one source has it for every vertex. The n > 0 test
        // stops an empty mesh, whose empty arrays also match, from switching it on.
        anyNormals |= n > 0 && m.normals_.size() == n;
        anyTangents |= n > 0 && m.tangents_.size() == n;
        anyUv |= n > 0 && m.uv_.size() == n;
        anyUv2 |= n > 0 && m.uv2_.size() == n;
        anyColors |= n > 0 && m.colors_.size() == n;
    }

    // Built aside only when an entry reads this mesh; else in place, so a rebuild reuses the buffers
    // of the last one instead of fresh pages each time.
    const bool readsItself = std::any_of(parts.begin(), parts.end(), [this](const Part& part) { return part.mesh == this; });
    Mesh aside;
    Mesh& out = readsItself ? aside : *this;
    // A mapped combine has at least one sub-mesh, even for a count of 0; with one sub-mesh per
    // entry and none accepted, there are none.
    out.subMeshes_.resize(subMeshOf ? size_t(std::max(subMeshCount, 1)) : mergeSubMeshes ? 1 : parts.size());
    // Needed because triangles are appended below and resize keeps old lists; clear also keeps
    // their capacity for reuse.
    for (std::vector<int>& subMesh : out.subMeshes_) subMesh.clear();
    size_t totalVerts = 0, totalIndices = 0;
    for (const Part& part : parts) {
        totalVerts += part.mesh->vertices_.size();
        totalIndices += part.tris->size();
    }
    // Sized once and written in place: this runs for every vertex of a chunk on each rebuild.
    // Every element of a kept attribute is written below, so a reused buffer is only resized.
    const auto size = [totalVerts](auto& attribute, bool kept) {
        if (kept) attribute.resize(totalVerts);
        else attribute.clear();
    };
    size(out.vertices_, true);
    size(out.normals_, anyNormals);
    size(out.tangents_, anyTangents);
    size(out.uv_, anyUv);
    size(out.uv2_, anyUv2);
    size(out.colors_, anyColors);
    if (mergeSubMeshes) {
        out.subMeshes_[0].reserve(totalIndices);
    } else if (subMeshOf) {
        // Several parts may share a target, so their index counts are summed to reserve each list
        // once.
        std::vector<size_t> indicesOf(out.subMeshes_.size(), 0);
        for (const Part& part : parts) indicesOf[part.target] += part.tris->size();
        for (size_t i = 0; i < indicesOf.size(); ++i) out.subMeshes_[i].reserve(indicesOf[i]);
    }
    Vector3 low, high;
    // Where the current part's vertices start in the output.
    size_t base = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        const Mesh& m = *part.mesh;
        const size_t n = m.vertices_.size();
        // An identity entry (a second combining pass over meshes already in place) is a plain copy.
        const bool identity = part.m.isIdentity();
        Vector3* positions = out.vertices_.data() + base;
        if (identity) {
            std::copy(m.vertices_.begin(), m.vertices_.end(), positions);
        } else {
            for (size_t i = 0; i < n; ++i) positions[i] = part.m.MultiplyPoint3x4(m.vertices_[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            // Seeds the box with the very first vertex. Empty parts leave base at 0, so the first
            // part that has vertices still does this.
            if (base == 0 && i == 0) low = high = positions[0];
            low = Vector3::Min(low, positions[i]);
            high = Vector3::Max(high, positions[i]);
        }
        if (anyNormals) {
            Vector3* normals = out.normals_.data() + base;
            if (m.normals_.size() != n) {
                // Must be written even though the source has no normals, as a reused buffer may
                // still hold old values.
                std::fill(normals, normals + n, Vector3::zero);
            } else if (identity) {
                // Normalised here too, so identity and transformed parts both deliver unit
                // normals.
                for (size_t i = 0; i < n; ++i) normals[i] = m.normals_[i].normalized();
            } else {
                // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
                const Matrix4x4 normalMatrix = NormalMatrix(part.m);
                for (size_t i = 0; i < n; ++i) normals[i] = normalMatrix.MultiplyVector(m.normals_[i]).normalized();
            }
        }
        if (anyTangents) {
            Vector4* tangents = out.tangents_.data() + base;
            if (m.tangents_.size() != n) {
                std::fill(tangents, tangents + n, Vector4::zero);
            } else {
                for (size_t i = 0; i < n; ++i) {
                    const Vector4& t = m.tangents_[i];
                    // A tangent lies along the surface, so it takes the matrix itself and not the
                    // inverse transpose used for normals.
                    const Vector3 direction = identity ? Vector3(t) : part.m.MultiplyVector(Vector3(t));
                    tangents[i] = Vector4(direction.normalized(), t.w);
                }
            }
        }
        if (anyUv) {
            if (m.uv_.size() == n) std::copy(m.uv_.begin(), m.uv_.end(), out.uv_.begin() + std::ptrdiff_t(base));
            else std::fill_n(out.uv_.begin() + std::ptrdiff_t(base), n, Vector2::zero);
        }
        if (anyUv2) {
            if (m.uv2_.size() == n) std::copy(m.uv2_.begin(), m.uv2_.end(), out.uv2_.begin() + std::ptrdiff_t(base));
            else std::fill_n(out.uv2_.begin() + std::ptrdiff_t(base), n, Vector2::zero);
        }
        if (anyColors) {
            // Parts without colours become white, where the other missing attributes become zero.
            if (m.colors_.size() == n) std::copy(m.colors_.begin(), m.colors_.end(), out.colors_.begin() + std::ptrdiff_t(base));
            else std::fill_n(out.colors_.begin() + std::ptrdiff_t(base), n, Color::white);
        }
        // A negative determinant mirrors the part and would turn its faces inside out; swapping
        // the last two indices of each triangle undoes that. With scale (-1, 1, 1) and base 10,
        // triangle 0, 1, 2 becomes 10, 12, 11.
        const bool mirrored = !identity && part.m.determinant() < 0.0f;
        std::vector<int>& dst = out.subMeshes_[part.target];
        const std::vector<int>& src = *part.tris;
        // Earlier parts may already have written to this sub-mesh, so these triangles go after
        // theirs.
        const size_t first = dst.size();
        // Rounds down to whole triangles: 7 indices give 6.
        const size_t count = src.size() / 3 * 3;
        dst.resize(first + count);
        int* written = dst.data() + first;
        const int offset = int(base);
        for (size_t t = 0; t < count; t += 3) {
            written[t] = offset + src[t];
            written[t + 1] = offset + src[mirrored ? t + 2 : t + 1];
            written[t + 2] = offset + src[mirrored ? t + 1 : t + 2];
        }
        // Advanced only after the indices are written, since they need this part's own start.
        // After a part of 4 vertices, index 2 of the next one becomes 6.
        base += n;
    }
    // Without vertices, low and high were never seeded.
    if (totalVerts == 0) out.bounds_ = Bounds(Vector3::zero, Vector3::zero);
    else out.bounds_.SetMinMax(low, high);
    if (readsItself) {
        // Moved in member by member: this mesh keeps its identity and gets a new version.
        vertices_ = std::move(aside.vertices_);
        normals_ = std::move(aside.normals_);
        tangents_ = std::move(aside.tangents_);
        uv_ = std::move(aside.uv_);
        uv2_ = std::move(aside.uv2_);
        colors_ = std::move(aside.colors_);
        subMeshes_ = std::move(aside.subMeshes_);
        bounds_ = aside.bounds_;
    }
    // Skinning data is not combined, and the old weights and poses would not belong to the new
    // vertices.
    boneWeights_.clear();
    bindposes_.clear();
    Touch();
}
