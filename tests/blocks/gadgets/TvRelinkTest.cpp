/*
 * Wires a security camera to a TV, unwires it and wires it again, checking each time where the
 * camera renders and which colours the screen has. The TV's buffer is read before the first link
 * and serves as the reference throughout.
 */
#include "GadgetScene.h"

#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

using TvRelink = GadgetScene;

// Linked, unlinked and linked again: the camera films into the same buffer and the screen shows it.
TEST_F(TvRelink, ATvRelinkedShowsTheCameraAgainInTheSameBuffer) {
    Root* root = MakeRoot();
    MultiBlock* tvItem = Place(*root, ItemType::TV, {0, 0, 0});
    MultiBlock* camItem = Place(*root, ItemType::Camera, {4, 0, 0});
    ASSERT_TRUE(tvItem && camItem);
    auto* tv = DeviceOf<TV>(*tvItem);
    auto* camera = DeviceOf<SecurityCamera>(*camItem)->Camera.get();
    const auto buffer = tv->RenderTexture;
    // Looks the material up on each call, so one swapped by linking or unlinking is seen too.
    auto screen = [&] { return tv->Screen->sharedMaterial(); };
    rules().Connect(*camItem->Connection, *tvItem->Connection);
    EXPECT_EQ(camera->targetTexture, buffer);
    EXPECT_EQ(screen()->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));
    rules().Disconnect(*camItem->Connection, *tvItem->Connection);
    // The camera must let go of the buffer and the screen must go black, or the unlinked TV would
    // keep a picture.
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_EQ(screen()->GetColor("_Color"), Color::black);
    rules().Connect(*camItem->Connection, *tvItem->Connection);
    EXPECT_EQ(tv->RenderTexture, buffer) << "one buffer for the TV's life";
    EXPECT_EQ(camera->targetTexture, buffer);
    EXPECT_EQ(screen()->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(screen()->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
