/*
 * Gives export tests a clean scene, a folder of their own and a record of warnings, with helpers
 * that build input meshes and read the output back. The fixture makes its folder the persistent
 * data path, runs the test body, then undoes the global settings and deletes the folder. Tests
 * usually compare the files found there and the warnings with exact expected values.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Engine.h"

namespace exporttest {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened gives an empty result, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at line feeds and drops them. A final line feed adds no empty entry, but a blank line
// inside the text does: "a\n\nb\n" gives "a", "" and "b". A carriage return would stay in its
// line.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline std::size_t CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::size_t n = 0;
    // rfind from position 0 can match only at the start, so this tests the prefix without
    // searching the rest of the line.
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

inline std::shared_ptr<Mesh> MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                                      std::string name = "Mesh") {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(std::move(name));
    // EXPECT is used because ASSERT cannot return from a function with a result; a rejected array
    // fails the test but the mesh is still returned.
    EXPECT_TRUE(mesh->SetVertices(std::move(vertices)));
    EXPECT_TRUE(mesh->SetTriangles(std::move(triangles)));
    return mesh;
}

// Three unit cells standing on the ground: one centred at (0, 0.5, 0), one to its right (+x), one in front
// of it (+z).
inline std::shared_ptr<Mesh> LFixture(bool withNormals) {
    auto cube = Primitives::Cube();
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (const Vector3 offset : {Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0), Vector3(0, 0.5f, 1)}) {
        // Indices of a copy are shifted by the vertices already stored. With 24 vertices per cube
        // the copies start at 0, 24 and 48.
        const int first = static_cast<int>(vertices.size());
        for (const Vector3& p : cube->vertices()) vertices.push_back(p + offset);
        for (const Vector3& n : cube->normals()) normals.push_back(n);
        for (const int t : cube->triangles()) triangles.push_back(first + t);
    }
    auto mesh = MakeMesh(std::move(vertices), std::move(triangles));
    if (withNormals) mesh->SetNormals(std::move(normals));
    return mesh;
}

/// Runs a command through the shell and returns its exit status.
inline int RunCommand(const std::string& command) { return std::system(command.c_str()); }

/// A fresh scene, a private temp folder used as the persistent data folder, and the warnings logged meanwhile.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Shared by the tests of one process; with the process id it keeps folders of parallel
        // runs apart.
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("brickmor-export-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::SetPersistentDataPath(dir_.string());
        Debug::SetStderrEnabled(false);
        // The callback captures this, so its token must be released before the fixture is
        // destroyed. Other log types are ignored.
        token_ = Application::AddLogCallback([this](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        token_.Reset();
        Debug::SetStderrEnabled(true);
        Application::SetPersistentDataPath("");
        Engine::Reset();
        std::filesystem::remove_all(dir_);
    }

    const std::filesystem::path& dir() const { return dir_; }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    /// Names in the temp folder (temporary files of failed writes would show here).
    std::vector<std::string> FilesInDir() const {
        // Folders are listed too, not only files. Directory order is unspecified, hence the sort
        // before tests compare the whole list.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
            names.push_back(std::filesystem::relative(e.path(), dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> warnings;

private:
    std::filesystem::path dir_;
    CallbackToken token_;
};

}  // namespace exporttest
