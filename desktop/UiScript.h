#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Camera;
class Transform;

// A test aid: a text file of UI steps run one frame after another through the same UiEvents calls the
// pointer and keyboard use. One step a line ("#" starts a comment):
//   click NAME | type NAME TEXT | clear NAME | submit NAME | choose NAME INDEX
//   hold NAME | release NAME       press a button down and keep it down, or let it go
//   wait NAME [SECONDS]            until an active object of that name exists (default 60 s)
//   waittext NAME TEXT [SECONDS]   until its label (or a label below it) holds TEXT
//   waitmachines N [SECONDS]       until N machine bodies (Roots other than the ground) show in the
//                                  world, none with the online not-synced look
//   frames N | sleep SECONDS       let N frames, or SECONDS of wall time, pass ("frames 1.5s": game time)
//   press KEY [FRAMES|SECONDSs]    hold a key ("E", "Alpha1", "Mouse0"...) for FRAMES frames (1), or
//                                  for that many seconds of game time ("press W 1.5s")
//   down KEY | up KEY              put a key down, and let it up, with other steps in between
//   look DX DY [FRAMES]            move the mouse by (DX, DY) pixels in each of FRAMES frames (1)
//   lookat NAME [CHILD]            move the mouse, frame by frame as a player aims, until the view's
//                                  centre is on the object NAME (or its descendant CHILD) nearest the
//                                  view's direction when the step starts; NAME may be a place "X,Y,Z"
//   aim X Y Z                      move the mouse, as for lookat, until the view's centre is on that
//                                  point of the world
//   walkto X Z [SECONDS]           walk forward (W), the view turned level towards that spot of the
//                                  ground, until the player stands on it; fails after SECONDS (30)
//   approach NAME UNTIL [SECONDS]  walk forward (W) aimed at the nearest NAME (chosen at the start, as
//                                  for lookat, or a place "X,Y,Z"), standing to turn while it lies
//                                  well off to a side until an active object UNTIL exists, or, when UNTIL is
//                                  a number, until it is that many metres away along the ground;
//                                  fails after SECONDS of game time (30)
//   touch NAME [FRAMES]            a finger held still on the control NAME for FRAMES frames (1: a tap)
//   drag NAME DX DY [FRAMES]       a finger down on NAME's centre slides (DX, DY) pixels (right, up)
//                                  over FRAMES frames (10), then lifts
//   swipeat PAD NAME [DX DY DZ]    turns the view, as a touch player does, by swiping a finger over the
//                                  control PAD until the view's centre is on the object NAME (moved by
//                                  DX DY DZ metres); the finger lifts and goes down again near PAD's edge
//   screenshot FILE | quit
// A name with spaces is written in double quotes ("Move Joystick").
//   try STEP                       the step, passed over (not failing the script) when it cannot be
//                                  done: a hint a player would follow only while it shows
// A step that cannot be done, or a wait that runs out, fails the script.
class UiScript {
public:
    enum class Status { Running, Done, Failed };
    using Shooter = std::function<bool(const std::string& path)>;

    // Reads the file; false and `error` when it cannot be read or holds an unknown step.
    [[nodiscard]] bool Load(const std::string& path, std::string& error);
    // Runs the steps due this frame (after it was drawn, so screenshots show it).
    Status Tick(const Shooter& shoot);
    const std::string& failure() const { return failure_; }

private:
    struct Step {
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
        KeyCode key{};  // "press"
        bool optional = false;  // "try"
    };
    Status Run(const Shooter& shoot);
    bool Fail(const Step& step, const std::string& why);
    Status WalkTo(const Step& step);
    Status Finger(const Step& step);
    Status SwipeAt(const Step& step);
    // Where "lookat" or "approach" aims: the place its first word names, or the thing chosen at its start.
    std::optional<Vector3> AimPoint(const Camera& view, const std::vector<std::string>& args);

    std::vector<Step> steps_;
    size_t next_ = 0;
    int framesLeft_ = -1;
    bool held_ = false;  // "press" or "approach" has put its key down
    bool walking_ = false;  // "approach" has W down now (it lets it up to turn round)
    double waitStarted_ = -1;
    Vector2 fingerFrom_, fingerAt_;  // "touch", "drag", "swipeat": where the finger went down, and is
    Ref<Transform> aim_;  // what "lookat" or "approach" turns to, chosen at its start
    std::string failure_;
};
