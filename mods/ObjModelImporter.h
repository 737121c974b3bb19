#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Material;

// Wavefront OBJ (and MTL) to a scene object: a parent named after the file with one child per
// group/object, each with one mesh whose sub-meshes are the materials used in it. One parser, two
// modes:
// - Import: the model importer with its long-standing behaviour (lines collapsed in one pass,
//   z only on four-token lines, faces without a material dropped, children scaled (-1, 1, 1),
//   the material library followed);
// - ReadModel: the mods' model reader (no material library, `baseMaterial` for every part, z
//   whenever given, every face kept; x is mirrored in the vertices instead).
// Both check the file's size and every index; a bad file gives null and `error`. Names from the
// file (mtllib, map_ lines) resolve only inside the OBJ's folder.
class ObjModelImporter {
public:
    static inline bool LoadMaterialLibraries = true;
    static inline bool SplitByMaterial = false;
    static inline std::vector<std::string> TextureSearchPaths{"", "%FileName%_Textures/"};

    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
    static constexpr std::size_t kMaxCorners = std::size_t{4} << 20;
    static constexpr std::size_t kMaxGroups = 1024;     // children ("g", "o")
    static constexpr std::size_t kMaxMaterials = 256;   // "usemtl" names
    static constexpr float kMaxCoordinate = 1e6f;       // any number of a "v", "vn" or "vt" line

    static GameObject* Import(const std::filesystem::path& path, std::string* error = nullptr);
    static GameObject* ReadModel(const std::filesystem::path& path, const std::shared_ptr<Material>& baseMaterial,
                                 std::string* error = nullptr);
    static std::vector<std::shared_ptr<Material>> LoadMaterialLibrary(const std::filesystem::path& path);
    // folder + search entry + name when it exists and stays inside `folder`; else empty.
    static std::filesystem::path ResolveFilePath(const std::string& name, const std::filesystem::path& folder,
                                                 const std::string& fileName);
};
