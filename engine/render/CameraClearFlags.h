#pragma once

// What a camera clears before drawing. Skybox and SolidColor both fill with backgroundColor
// headless (the desktop draws its sky for Skybox); Depth keeps the colour; Nothing keeps both.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
