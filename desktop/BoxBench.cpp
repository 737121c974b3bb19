/*
 * Measures what merging boxes into one mesh saves in frame time. Run registers two scenes with the
 * same boxes, camera and light, one with a renderer per box and one with a single merged mesh,
 * then loads and times them in turn. The caller's frame callback does the actual stepping and
 * drawing, so the timings include whatever it does.
 */
#include "desktop/BoxBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "desktop/gl/GlApi.h"
#include "engine/render/Camera.h"
#include "engine/render/CombineInstance.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {

// Warm-up frames run before the clock starts, so one-time work after a scene load stays out of the
// average.
constexpr int kWarmUpFrames = 5;
constexpr int kTimedFrames = 30;

// Lays the boxes out row by row in the smallest square that holds them, roughly centred on the
// origin. For n = 10 the side is 4, and box 5 lands at x = -1.5, z = -1.5. The 1.5 spacing leaves
// gaps of 0.5 between unit boxes.
std::vector<Vector3> Grid(int n) {
    const int side = int(std::ceil(std::sqrt(double(n))));
    std::vector<Vector3> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.emplace_back((float(i % side) - side * 0.5f) * 1.5f, 0.5f, (float(i / side) - side * 0.5f) * 1.5f);
    return out;
}

// Both scenes call this with the same count, so they are seen from the same viewpoint. The
// camera's distance grows with the grid: a side of 10 puts it 16 up and 9 back.
void BuildView(int n) {
    const int side = int(std::ceil(std::sqrt(double(n))));
    GameObject* cam = GameObject::Create("BenchCamera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 5000.0f;
    // High above, looking down at the whole grid, so no box is culled in either case.
    cam->transform()->SetPosition({0, float(side) * 1.6f, -float(side) * 0.9f});
    cam->transform()->LookAt(Vector3::zero);
    GameObject* sun = GameObject::Create("BenchSun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
}

double TimeFrames(const std::function<void()>& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    // Waits for the GPU work queued by the warm-up, which would otherwise be charged to the first
    // timed frame.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedFrames; ++i) {
        frame();
        glFinish();  // count the GPU's (here: the software rasteriser's) work in the frame
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / kTimedFrames;
}

}  // namespace

int BoxBench::Run(int boxes, const std::function<void()>& frame) {
    const auto positions = Grid(boxes);
    // Mesh and material are created once and shared by both scenes, so the comparison varies only
    // in how the boxes are grouped.
    const auto cube = Primitives::Cube();
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(Color(0.7f, 0.5f, 0.3f, 1));

    SceneManager::RegisterScene("BoxBenchSeparate", [&] {
        BuildView(boxes);
        for (const Vector3& p : positions) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition(p);
            go->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
    });
    SceneManager::RegisterScene("BoxBenchCombined", [&] {
        BuildView(boxes);
        std::vector<CombineInstance> parts;
        parts.reserve(positions.size());
        for (const Vector3& p : positions)
            parts.push_back(CombineInstance{cube, 0, Matrix4x4::TRS(p, Quaternion::identity, Vector3::one)});
        auto merged = std::make_shared<Mesh>();
        merged->CombineMeshes(parts, true, true);
        // This object is left unmoved because the box positions are already in the matrices given
        // to CombineMeshes.
        GameObject* go = GameObject::Create("Boxes");
        go->AddComponent<MeshFilter>()->SetSharedMesh(merged);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    });

    SceneManager::LoadScene("BoxBenchSeparate");
    const double separate = TimeFrames(frame);
    SceneManager::LoadScene("BoxBenchCombined");
    const double combined = TimeFrames(frame);
    std::printf("bench-boxes: %d boxes, %d frames each\n", boxes, kTimedFrames);
    std::printf("  separate renderers: %.2f ms/frame\n", separate);
    std::printf("  one combined mesh:  %.2f ms/frame\n", combined);
    // A ratio above 1 means the merged mesh is faster: 12 ms against 3 ms prints 4.00. A combined
    // time of zero prints 0.00 instead of dividing by it.
    std::printf("  ratio separate/combined: %.2f\n", combined > 0.0 ? separate / combined : 0.0);
    return 0;
}
