// The renderer's point and spot lights on a real OpenGL context. Needs a display: ctest runs it under
// Xvfb with Mesa's software OpenGL (desktop_xvfb_lights); without one it is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "desktop/GlRenderer.h"
#include "desktop/GlScreenCapture.h"
#include "desktop/SdlGlWindow.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// Draws one frame of a floor lit by a red point light and a blue spot light, saves it as a PNG and
// lets a Python script judge single pixels. A missing display or window skips the test, but a
// renderer that fails to start on an open window fails it.
TEST(LocalLights, APointAndASpotLightTheFloorInsideTheirReach) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    constexpr int kW = 400, kH = 300;
    Engine::Reset();
    SdlGlWindow window;
    std::string error;
    if (!window.Open("lights", kW, kH, error)) GTEST_SKIP() << error;
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    // With no ambient light the floor gets its colour from the two lights alone, which the checks
    // for black rely on.
    renderer.ambient = Color::black;
    renderer.SetScreenSize(kW, kH);

    // A white floor seen straight from above: x -10..10 across, z -7.5..7.5 up the picture.
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Plane(40, 40));
    auto white = std::make_shared<Material>();
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPositionAndRotation({0, 20, 0}, Quaternion::Euler(90, 0, 0));
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the height of the view: 15 units over 300 pixels is 20 pixels a unit, and the 4:3
    // aspect makes the width 20 units over 400 pixels.
    camera->orthographicSize = 7.5f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Green is in neither light, so a sampled pixel that the floor does not cover fails its check.
    camera->backgroundColor = Color(0, 1, 0, 1);
    camera->farClipPlane = 100;
    camera->SetAspect(float(kW) / float(kH));

    GameObject* red = GameObject::Create("Red");
    red->transform()->SetPosition({-5, 1, 0});
    auto* point = red->AddComponent<Light>();
    point->type = LightType::Point;
    point->color = Color::red;
    // The light hangs 1 above the floor, so its range of 5 reaches sqrt(25 - 1) = 4.9 along it.
    // The script samples 3.5 away as still faintly red, and 4.9, 5 and 5.5 away as black.
    point->range = 5;
    GameObject* blue = GameObject::Create("Blue");
    blue->transform()->SetPositionAndRotation({5, 4, 0}, Quaternion::Euler(90, 0, 0));
    auto* spot = blue->AddComponent<Light>();
    spot->type = LightType::Spot;
    spot->color = Color::blue;
    spot->range = 12;
    // The full opening angle: 15 degrees to each side from a height of 4 lights a circle of radius
    // 4 * tan(15°) = 1.07. Taken as a half angle it would reach 2.3 and light the samples 2 away,
    // which must be black.
    spot->spotAngle = 30;

    renderer.RenderInto(*camera, 0, kW, kH);
    auto picture = GlScreenCapture::ReadFramebuffer(0, kW, kH);
    ASSERT_NE(picture, nullptr);
    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    const std::string path = ::testing::TempDir() + "/local_lights_" + std::to_string(::getpid()) + ".png";
    const auto png = picture->EncodeToPNG();
    // The unnamed stream closes at the end of the statement, so the whole file is written before
    // Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    // World (x, z) to pixel: 20 px a metre, the picture's top row is z = +7.5.
    const std::string py = ::testing::TempDir() + "/local_lights_" + std::to_string(::getpid()) + ".py";
    // The script exits with 1 at the first failed check, after printing the pixel. As an example,
    // the point (-5, 3.5) is read at pixel (100, 80).
    std::ofstream(py) << R"(import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert('RGB')
def at(x, z): return img.getpixel((int(200 + x * 20), int(150 - z * 20)))
def check(ok, what, px):
    if not ok: print(what, px); sys.exit(1)
for x, z in [(-5, 0), (-5, 1.5), (-4, -1)]:
    r, g, b = at(x, z); check(r > 40 and g < 8 and b < 8, 'red inside the range at %s' % ((x, z),), (r, g, b))
r, g, b = at(-5, 3.5); check(r > 2 and g < 8 and b < 8, 'a faint red near the range', (r, g, b))
check(at(-5, 0)[0] > at(-5, 1.5)[0] > at(-5, 3.5)[0], 'fading with distance', (at(-5, 0), at(-5, 1.5), at(-5, 3.5)))
for x, z in [(-5, 5.5), (-10.9 + 1, 0), (0, 0)]:
    check(max(at(x, z)) < 8, 'black beyond the range at %s' % ((x, z),), at(x, z))
for x, z in [(5, 0), (5.5, 0.4)]:
    r, g, b = at(x, z); check(b > 40 and r < 8 and g < 8, 'blue inside the cone at %s' % ((x, z),), (r, g, b))
for x, z in [(5, 2), (7, 0), (3, -1.5)]:
    check(max(at(x, z)) < 8, 'black outside the cone at %s' % ((x, z),), at(x, z))
print('lights ok')
)";
    const int rc = std::system((std::string(BRICKMOR_PYTHON) + " " + py + " " + path).c_str());
    EXPECT_EQ(rc, 0);
    std::remove(py.c_str());
    // The picture is kept after a failure so that it can be looked at; the script is removed
    // either way.
    if (rc == 0) std::remove(path.c_str());
    Engine::Reset();
}

}  // namespace
