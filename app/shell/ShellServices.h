#pragma once

class GameObject;
class Transform;

// The app shell's pieces in the program's own scenes.
namespace ShellServices {

// Where a run's log messages may go: the collector and the sender (which sends only with
// LogEndpointSetting set). Both survive scene loads; a second pair removes itself.
void AddLogHandlers();
// A world's music switch, with the world's music source (no clips ship: worlds start silent).
void AddWorldMusic();
// On a canvas: the error popup, the rate prompt and the screenshot key.
void AddCanvasViews(Transform* canvas);

}  // namespace ShellServices
