#pragma once

// Single unloads every loaded scene (objects marked DontDestroyOnLoad survive) before the new
// one becomes active; Additive adds the scene beside the others and keeps the active scene.
enum class LoadSceneMode { Single, Additive };
