#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "export/MeshExportWriter.h"

class ExportFormat;
class Material;
class Transform;

namespace detail {
class FloatTextCache;
class TempFileOutput;
}

/// Wavefront OBJ with a companion MTL file. Every mesh becomes one object group; positions, texture
/// coordinates and normals are shared across the whole file (a value already written is referred to by its
/// index), and each material is written once to the MTL file under a name unique in the file. Numbers are
/// written in the invariant general form whatever the locale.
class ObjExporter final : public MeshExportWriter {
public:
    /// One corner of a face: OBJ indices from 1; -1 for no uv / no normal.
    struct FaceCorner {
        std::int32_t position;
        std::int32_t uv;
        std::int32_t normal;
        /// 7, 7/3, 7//5 or 7/3/5.
        void AppendTo(std::string& out) const;
    };

    /// Creates the OBJ file at the options' path and the MTL file beside it (same name, extension ".mtl"),
    /// both under temporary names until `Dispose`.
    explicit ObjExporter(const ExportOptions& options);
    /// Writes into the caller's outputs (no MTL file when `mtl` is null); the header line is written when the
    /// options name a file.
    ObjExporter(const ExportOptions& options, std::ostream& obj, std::ostream* mtl);
    ~ObjExporter() override;

    static const ExportFormat& Format();

    void WriteMesh(ExportMesh mesh) override;
    void Dispose() override;

    /// "car.txt" for "/data/out/car.txt.obj".
    static std::string BaseName(const std::string& path);
    /// The path with its last extension replaced by ".mtl".
    static std::string MaterialPath(const std::string& path);

    /// Name for the material in this file; writes its MTL entry on first use (when there is an MTL output).
    std::string MaterialName(const std::shared_ptr<const Material>& material);
    std::string UniqueMaterialName(const Material& material);
    /// Name, Name:1, Name:2, ...
    std::string UniqueName(const std::string& name);

private:
    struct Scratch;
    struct Key {
        std::array<std::uint32_t, 3> bits;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    /// Values in first-use order with an open-addressing index over their keys.
    template <class V>
    struct Table {
        std::vector<V> values;
        std::vector<Key> keys;
        std::vector<std::uint64_t> slots;  // 0 empty, else hash's high half | (1 + position in values)
    };

    static Key KeyOf(const Vector3& v);
    static Key KeyOf(const Vector2& v);
    template <class V>
    std::int32_t AddUnique(const V& value, std::uint64_t hash, std::int32_t& counter, Table<V>& table);
    /// Looks up get(v) for every vertex v of `order`, in that order, into known[v].*field.
    template <class V, class Get>
    void AddUniqueInOrder(const std::vector<std::uint32_t>& order, Get get, std::int32_t& counter, Table<V>& table,
                          std::vector<FaceCorner>& known, std::int32_t FaceCorner::*field);
    template <class V>
    static std::vector<V>& ScratchValues(Scratch& scratch);
    template <class V>
    static void Rehash(Table<V>& table, std::size_t slotCount);
    /// Room for `more` new values without growing.
    template <class V>
    static void Reserve(Table<V>& table, std::size_t more);

    std::string ObjectName(const ExportMesh& mesh);
    std::string TransformPath(Transform* transform);
    void WriteHeader();
    void FlushText(bool force);
    /// Room for one line at the end of the pending text (flushing first when needed).
    char* TextRoom();
    void PutText(std::string_view line);
    void FlushMtl();

    std::int32_t nextPosition_ = 1;
    std::int32_t nextUv_ = 1;
    std::int32_t nextNormal_ = 1;
    std::unordered_map<int, std::string> transformNames_;  // by transform instance id
    std::unordered_map<std::string, std::int64_t> nameCounts_;
    // The tables and every per-mesh list live in storage the thread's next export reuses (see Scratch).
    static std::unique_ptr<Scratch>& SpareScratch();
    static std::unique_ptr<Scratch> TakeScratch();
    static void KeepScratch(std::unique_ptr<Scratch> scratch);
    std::unique_ptr<Scratch> scratch_;
    Table<Vector3>& positions_;
    Table<Vector3>& normals_;
    Table<Vector2>& uvs_;
    std::unordered_map<const Material*, std::string> materialNames_;
    std::vector<std::shared_ptr<const Material>> keptMaterials_;  // keeps map keys alive for the file's life
    std::unordered_map<std::string, std::int64_t> materialNameCounts_;

    detail::FloatTextCache* numbers_;  // in scratch_
    std::unique_ptr<detail::TempFileOutput> objFile_;
    std::unique_ptr<detail::TempFileOutput> mtlFile_;
    std::ostream* obj_ = nullptr;
    std::ostream* mtl_ = nullptr;
    char* text_;  // in scratch_: pending OBJ text, the first textUsed_ bytes
    std::size_t textUsed_ = 0;
    std::string mtlText_;  // pending MTL text
    bool disposed_ = false;
};
