#pragma once

// Module-internal entry points Engine calls at frame end and on Reset.
namespace detail {
void ProcessSceneRequests();  // scene loads/unloads asked for during the frame
void ResetSceneManager();
void ResetLayerNames();
}  // namespace detail
