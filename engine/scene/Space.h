#pragma once

// Frame of a Transform operation: the world's axes, or the transform's own.
enum class Space { World, Self };
