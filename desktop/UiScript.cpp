#include "desktop/UiScript.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/InputSettings.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "desktop/TouchControlsFrontEnd.h"
#include "core/Root.h"
#include "core/RootChunkMap.h"
#include "player/cameras/ViewEye.h"

namespace {

// Sleeps and waits run on the game's clock, unscaled so a pause does not stop them: on a loaded
// machine a run whose frames are pinned to 1/60 s waits as many frames as on an idle one.
double Now() { return Time::unscaledTimeAsDouble(); }

// The words of a line ("..." holds one with spaces); the last argument of "type" and "waittext" takes
// the rest of the line.
std::vector<std::string> Words(const std::string& line, size_t keepRestAfter) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (out.size() < keepRestAfter && in >> std::quoted(word)) out.push_back(word);
    std::string rest;
    std::getline(in >> std::ws, rest);
    if (!rest.empty()) out.push_back(rest);
    return out;
}

bool LabelHolds(GameObject& go, const std::string& text) {
    for (const Text* t : go.GetComponentsInChildren<Text>())
        if (t->text().find(text) != std::string::npos) return true;
    return false;
}

struct Arity {
    const char* verb;
    size_t least, most, keepRestAfter;
};
constexpr Arity kVerbs[] = {
    {"click", 1, 1, 99},    {"type", 2, 2, 1},   {"clear", 1, 1, 99},  {"submit", 1, 1, 99},
    {"choose", 2, 2, 99},   {"wait", 1, 2, 99},  {"waittext", 2, 3, 99}, {"frames", 1, 1, 99},
    {"sleep", 1, 1, 99},    {"screenshot", 1, 1, 99}, {"quit", 0, 0, 99}, {"press", 1, 2, 99},
    {"look", 2, 3, 99},     {"lookat", 1, 2, 99}, {"down", 1, 1, 99}, {"up", 1, 1, 99},
    {"hold", 1, 1, 99},     {"release", 1, 1, 99}, {"approach", 2, 3, 99}, {"aim", 3, 3, 99},
    {"walkto", 2, 3, 99},
    {"touch", 1, 2, 99},    {"drag", 3, 4, 99},   {"swipeat", 2, 5, 99},
    {"waitmachines", 1, 2, 99},
};

// The machines' bodies a player sees as they are: every active Root but the ground, without the
// not-synced look an online world gives a body until its hashes agree with the host's.
int MachineBodies() {
    int n = 0;
    for (const Root* r : GameObject::FindObjectsOfType<Root>())
        if (r->gameObject()->activeInHierarchy() && !r->IsGround() &&
            !(r->MeshCombiner && r->MeshCombiner->NotSyncedEffectShown))
            ++n;
    return n;
}

// Of the active objects of that name (or their first descendants named `child`), the one nearest the
// view's direction: the one a player looking that way means.
Transform* Target(const Camera& view, const std::vector<std::string>& args) {
    Transform* best = nullptr;
    float bestAngle = 0;
    for (Transform* t : GameObject::FindObjectsOfType<Transform>()) {
        if (t->gameObject()->name() != args[0]) continue;
        Transform* aim = t;
        if (args.size() > 1) {
            aim = nullptr;
            for (Transform* c : t->gameObject()->GetComponentsInChildren<Transform>())
                if (c->gameObject()->name() == args[1]) {
                    aim = c;
                    break;
                }
        }
        if (!aim) continue;
        const float angle = Vector3::Angle(view.transform()->forward(), aim->position() - view.transform()->position());
        if (!best || angle < bestAngle) best = aim, bestAngle = angle;
    }
    return best;
}

// Degrees the view must turn (right, up) to centre a viewport point.
Vector2 TurnTo(const Camera& view, const Vector3& viewport) {
    const float tanHalf = std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = view.aspect();
    return {std::atan((viewport.x * 2 - 1) * tanHalf * aspect) * Mathf::Rad2Deg,
            std::atan((viewport.y * 2 - 1) * tanHalf) * Mathf::Rad2Deg};
}

constexpr int kAimFrames = 300;  // frames an aim may take
constexpr float kStep = 0.3f;    // metres from a spot that count as standing on it
constexpr float kWalkWithinDegrees = 45;  // "approach" walks only towards what is this near ahead
constexpr float kOnTargetDegrees = 0.25f;

// "X,Y,Z": a place in the world rather than a thing's name, so an aim does not depend on which way the
// player happened to face.
std::optional<Vector3> PointOf(const std::string& word) {
    Vector3 p;
    char c1 = 0, c2 = 0;
    std::istringstream in(word);
    if (!(in >> p.x >> c1 >> p.y >> c2 >> p.z) || c1 != ',' || c2 != ',') return std::nullopt;
    std::string rest;
    if (in >> rest) return std::nullopt;
    return p;
}

// Turns the view half the way to `target` this frame, as a hand closes in; true once it is centred.
// `sideways` gets the degrees the target lies to a side (180 when behind).
bool AimAt(const Camera& view, const Vector3& target, float* sideways = nullptr) {
    const Vector3 viewport = view.WorldToViewportPoint(target);
    const Vector2 turn = viewport.z > 0 ? TurnTo(view, viewport) : Vector2(180, 0);
    if (sideways) *sideways = std::abs(turn.x);
    // On it to a quarter of a degree (4 mm at a metre), as a hand holds still: a seat on a car that
    // settles on its wheels moves more than a finer mark between two frames, and the aim never ends.
    if (std::abs(turn.x) < kOnTargetDegrees && std::abs(turn.y) < kOnTargetDegrees) return true;
    // Mouse pixels per degree are the input's.
    const float perDegree = 1.0f / (Input::kMouseAxisScale * std::max(0.01f, InputSettings::lookSensitivity));
    InputInjector::AddMouseMotion({turn.x * perDegree * 0.5f, turn.y * perDegree * 0.5f});
    return false;
}

// The script's finger, apart from the mouse (-1) and the screen's own fingers.
constexpr int kFinger = 1000;
constexpr float kSwipeGain = 0.3f;    // of the turn left, each frame: the view answers a frame or two later
constexpr float kSwipeStep = 40.0f;   // pixels a swipe moves at most in a frame

// The screen rectangle of the active object NAME (a widget, or an on-screen control the desktop lays out).
bool AreaOf(const std::string& name, Rect& area) {
    GameObject* go = GameObject::Find(name);
    const RectTransform* rect = go && go->activeInHierarchy() ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    area = rect->screenRect();
    return true;
}

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

double Seconds(const std::vector<std::string>& args, size_t at, double fallback) {
    return args.size() > at ? std::stod(args[at]) : fallback;
}

}  // namespace

bool UiScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the UI script \"" + path + "\"";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream head(line);
        std::string verb;
        head >> verb;
        const bool optional = verb == "try";
        if (optional) {
            line = line.substr(line.find(verb) + verb.size());
            head >> verb;
        }
        const Arity* arity = nullptr;
        for (const Arity& a : kVerbs)
            if (verb == a.verb) arity = &a;
        if (arity == nullptr) {
            error = path + ":" + std::to_string(number) + ": unknown step \"" + verb + "\"";
            return false;
        }
        std::vector<std::string> words = Words(line.substr(line.find(verb) + verb.size()), arity->keepRestAfter);
        if (verb == "waittext" && words.size() >= 2) {
            // "waittext NAME TEXT [SECONDS]": a last word that is a number is the time limit.
            std::vector<std::string> split = Words(line.substr(line.find(verb) + verb.size()), 1);
            words = {split[0]};
            std::string rest = split.size() > 1 ? split[1] : "";
            const size_t space = rest.find_last_of(' ');
            if (space != std::string::npos && rest.find_first_not_of("0123456789.", space + 1) == std::string::npos) {
                words.push_back(rest.substr(0, space));
                words.push_back(rest.substr(space + 1));
            } else {
                words.push_back(rest);
            }
        }
        if (words.size() < arity->least || words.size() > arity->most) {
            error = path + ":" + std::to_string(number) + ": \"" + verb + "\" takes " + std::to_string(arity->least) +
                    (arity->most != arity->least ? " to " + std::to_string(arity->most) : "") + " arguments";
            return false;
        }
        if (verb == "swipeat" && words.size() != 2 && words.size() != 5) {
            error = path + ":" + std::to_string(number) + ": \"swipeat\" takes a pad and a name, and three offsets or none";
            return false;
        }
        KeyCode key{};
        if ((verb == "press" || verb == "down" || verb == "up") && !TryParseKeyCode(words[0], key)) {
            error = path + ":" + std::to_string(number) + ": unknown key \"" + words[0] + "\"";
            return false;
        }
        steps_.push_back({verb, words, number, key, optional});
    }
    return true;
}

// "walkto X Z [SECONDS]": W held, the view turned level towards that spot of the ground, until the
// player stands within a step of it; game time bounds it, as for approach.
UiScript::Status UiScript::WalkTo(const Step& step) {
    const Camera* view = ViewEye::ViewCamera();
    float x = 0, z = 0;
    try {
        x = std::stof(step.args[0]);
        z = std::stof(step.args[1]);
    } catch (const std::exception&) {
        Fail(step, "\"" + step.args[0] + " " + step.args[1] + "\" is not a spot");
        return Status::Failed;
    }
    if (!held_) {
        InputInjector::KeyDown(KeyCode::W);
        held_ = true;
        waitStarted_ = Time::time();
    }
    const auto letUp = [this] {
        InputInjector::KeyUp(KeyCode::W);
        held_ = false;
    };
    if (!view) {
        letUp();
        Fail(step, "there is no view");
        return Status::Failed;
    }
    const Vector3 eye = view->transform()->position();
    const Vector3 spot(x, eye.y, z);
    if ((spot - eye).magnitude() <= kStep) {
        letUp();
        return Status::Done;
    }
    if (Time::time() - waitStarted_ > Seconds(step.args, 2, 30.0)) {
        letUp();
        Fail(step, "the player did not come to " + step.args[0] + " " + step.args[1]);
        return Status::Failed;
    }
    AimAt(*view, spot);
    return Status::Running;
}

std::optional<Vector3> UiScript::AimPoint(const Camera& view, const std::vector<std::string>& args) {
    if (std::optional<Vector3> point = PointOf(args[0])) return point;
    // The thing is chosen once, when the aim starts: two of a name at about the same angle would
    // otherwise trade places frame by frame and the aim would never settle.
    if (!aim_) aim_ = Target(view, args);
    if (Transform* t = aim_.get()) return t->position();
    return std::nullopt;
}

bool UiScript::Fail(const Step& step, const std::string& why) {
    failure_ = "UI script line " + std::to_string(step.line) + " (" + step.verb + "): " + why;
    if (!step.optional) Debug::LogError(failure_);
    return false;
}

UiScript::Status UiScript::Tick(const Shooter& shoot) {
    for (;;) {
        const Status status = Run(shoot);
        // A failing step is left as it failed (`next_` still on it): a "try" one is passed over.
        if (status != Status::Failed || next_ >= steps_.size() || !steps_[next_].optional) return status;
        Debug::Log(failure_ + ": passed over");
        failure_.clear();
        ++next_;
        aim_ = nullptr;
        framesLeft_ = -1;
        waitStarted_ = -1;
        if (next_ >= steps_.size()) return Status::Done;
    }
}

UiScript::Status UiScript::Run(const Shooter& shoot) {
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        const auto& a = s.args;
        const auto done = [this] {
            ++next_;
            aim_ = nullptr;
            framesLeft_ = -1;
            waitStarted_ = -1;
        };
        if (s.verb == "frames") {
            if (a[0].back() == 's') {  // "1.5s": game time, however many frames it takes
                if (waitStarted_ < 0) waitStarted_ = Time::time();
                if (Time::time() - waitStarted_ < std::stod(a[0])) return Status::Running;
                done();
                continue;
            }
            if (framesLeft_ < 0) framesLeft_ = std::stoi(a[0]);
            if (framesLeft_-- > 0) return Status::Running;
            done();
        } else if (s.verb == "press") {
            // Down now, up after the frames: the game sees it held in between, as from a keyboard.
            // "2.5s" holds for that much game time, so a walk or a drive goes as far on a slow machine.
            const bool timed = a.size() > 1 && a[1].back() == 's';
            if (!held_) {
                InputInjector::KeyDown(s.key);
                held_ = true;
                framesLeft_ = a.size() > 1 && !timed ? std::stoi(a[1]) : 1;
                waitStarted_ = Time::time();
            }
            if (timed ? Time::time() - waitStarted_ < std::stod(a[1]) : framesLeft_-- > 0) return Status::Running;
            InputInjector::KeyUp(s.key);
            held_ = false;
            done();
            return next_ < steps_.size() ? Status::Running : Status::Done;
        } else if (s.verb == "down" || s.verb == "up") {
            // A key held across the steps between, as a player keeps walking while looking round.
            if (s.verb == "down") InputInjector::KeyDown(s.key);
            else InputInjector::KeyUp(s.key);
            done();
            return next_ < steps_.size() ? Status::Running : Status::Done;
        } else if (s.verb == "look") {
            if (framesLeft_ < 0) framesLeft_ = a.size() > 2 ? std::stoi(a[2]) : 1;
            if (framesLeft_-- > 0) {
                InputInjector::AddMouseMotion({std::stof(a[0]), std::stof(a[1])});
                return Status::Running;
            }
            done();
        } else if (s.verb == "lookat" || s.verb == "aim") {
            // "aim X Y Z" is "lookat X,Y,Z": a point of the world (a spot on the ground, a block's face).
            const bool point = s.verb == "aim";
            if (framesLeft_ < 0) framesLeft_ = kAimFrames;
            const Camera* view = ViewEye::ViewCamera();
            std::optional<Vector3> target;
            if (point) {
                target = PointOf(a[0] + "," + a[1] + "," + a[2]);
                if (!target) {
                    Fail(s, "\"" + a[0] + " " + a[1] + " " + a[2] + "\" is not a point");
                    return Status::Failed;
                }
            } else if (view) {
                target = AimPoint(*view, a);
            }
            if (!view || !target || framesLeft_-- == 0) {
                Fail(s, point ? (view ? "the view could not be turned to the point" : "there is no view")
                              : "\"" + a[0] + "\" " + (target ? "could not be aimed at" : "is not in view"));
                return Status::Failed;
            }
            if (AimAt(*view, *target)) {
                done();
                continue;
            }
            return Status::Running;
        } else if (s.verb == "walkto") {
            const Status walked = WalkTo(s);
            if (walked == Status::Failed) return walked;
            if (walked == Status::Running) return walked;
            done();
            return next_ < steps_.size() ? Status::Running : Status::Done;
        } else if (s.verb == "approach") {
            // Walks (W held) towards the nearest NAME, aiming at it every frame, until UNTIL shows. Game
            // time bounds it, so a slow machine walks as far as a fast one before giving up.
            if (!held_) {  // W goes down below, once the thing lies ahead
                held_ = true;
                walking_ = false;
                waitStarted_ = Time::time();
            }
            const Camera* view = ViewEye::ViewCamera();
            const std::optional<Vector3> target = view ? AimPoint(*view, {a[0]}) : std::nullopt;
            // UNTIL is a control's name, or a number: metres (along the ground) from the thing.
            char* end = nullptr;
            const float metres = std::strtof(a[1].c_str(), &end);
            bool arrived = false;
            if (end && *end == '\0' && end != a[1].c_str()) {
                if (view && target) {
                    Vector3 apart = *target - view->transform()->position();
                    apart.y = 0;
                    arrived = apart.magnitude() <= metres;
                }
            } else {
                GameObject* until = GameObject::Find(a[1]);
                arrived = until && until->activeInHierarchy();
            }
            if (arrived) {
                InputInjector::KeyUp(KeyCode::W);
                held_ = false;
                done();
                return next_ < steps_.size() ? Status::Running : Status::Done;
            }
            if (!view || !target || Time::time() - waitStarted_ > Seconds(a, 2, 30.0)) {
                InputInjector::KeyUp(KeyCode::W);
                held_ = false;
                Fail(s, target ? "\"" + a[1] + "\" did not come on the way to \"" + a[0] + "\""
                               : "\"" + a[0] + "\" is not in view");
                return Status::Failed;
            }
            // Stands and turns while the thing is well off to a side, as a player does: walking on
            // while turning round, long frames would circle a near place for ever.
            float sideways = 0;
            AimAt(*view, *target, &sideways);
            if (const bool walk = sideways < kWalkWithinDegrees; walk != walking_) {
                walk ? InputInjector::KeyDown(KeyCode::W) : InputInjector::KeyUp(KeyCode::W);
                walking_ = walk;
            }
            return Status::Running;
        } else if (s.verb == "touch" || s.verb == "drag" || s.verb == "swipeat") {
            const Status status = s.verb == "swipeat" ? SwipeAt(s) : Finger(s);
            if (status != Status::Done) return status;
            done();
            return next_ < steps_.size() ? Status::Running : Status::Done;
        } else if (s.verb == "sleep") {
            if (waitStarted_ < 0) waitStarted_ = Now();
            if (Now() - waitStarted_ < std::stod(a[0])) return Status::Running;
            done();
        } else if (s.verb == "waitmachines") {
            // Machines come into a late joiner's world some time after the map, with the host's check.
            const int want = std::stoi(a[0]), have = MachineBodies();
            if (have < want) {
                if (waitStarted_ < 0) waitStarted_ = Now();
                if (Now() - waitStarted_ > Seconds(a, 1, 60.0)) {
                    Fail(s, std::to_string(have) + " of " + a[0] + " machine bodies came in time");
                    return Status::Failed;
                }
                return Status::Running;
            }
            done();
        } else if (s.verb == "wait" || s.verb == "waittext") {
            GameObject* go = GameObject::Find(a[0]);
            const bool ok = go && (s.verb == "wait" || LabelHolds(*go, a[1]));
            if (!ok) {
                if (waitStarted_ < 0) waitStarted_ = Now();
                if (Now() - waitStarted_ > Seconds(a, s.verb == "wait" ? 1 : 2, 60.0)) {
                    Fail(s, "\"" + a[0] + "\" did not come in time");
                    return Status::Failed;
                }
                return Status::Running;
            }
            done();
        } else {
            bool ok = true;
            if (s.verb == "click") ok = UiEvents::ClickNamed(a[0]);
            else if (s.verb == "type") ok = UiEvents::TypeNamed(a[0], a[1]);
            else if (s.verb == "submit") ok = UiEvents::SubmitNamed(a[0]);
            else if (s.verb == "choose") ok = UiEvents::ChooseNamed(a[0], std::stoi(a[1]));
            else if (s.verb == "hold" || s.verb == "release") {
                GameObject* go = GameObject::Find(a[0]);
                Button* button = go ? go->GetComponent<Button>() : nullptr;
                ok = button && (s.verb == "hold" ? UiEvents::PointerDown(button) : UiEvents::PointerUp(button));
            }
            else if (s.verb == "clear") {
                GameObject* go = GameObject::Find(a[0]);
                InputField* field = go ? go->GetComponent<InputField>() : nullptr;
                ok = field != nullptr;
                if (field) field->SetText("");
            } else if (s.verb == "screenshot") ok = shoot && shoot(a[0]);
            else if (s.verb == "quit") {
                next_ = steps_.size();
                return Status::Done;
            }
            if (!ok) {
                Fail(s, "\"" + (a.empty() ? std::string() : a[0]) + "\" cannot be worked");
                return Status::Failed;
            }
            done();
            // One UI action a frame: the screens answer in the frame that follows.
            return next_ < steps_.size() ? Status::Running : Status::Done;
        }
    }
    return Status::Done;
}

// "touch" and "drag": a finger down on the control's centre, still or sliding, lifted at the end. It goes
// in as a touch of the screen, so widgets and the on-screen controls take it as they take a real one.
UiScript::Status UiScript::Finger(const Step& s) {
    const auto& a = s.args;
    const bool drag = s.verb == "drag";
    const size_t framesAt = drag ? 3 : 1;
    const int frames = std::max(1, a.size() > framesAt ? std::stoi(a[framesAt]) : (drag ? 10 : 1));
    if (!held_) {
        Rect area;
        if (!AreaOf(a[0], area)) {
            Fail(s, "\"" + a[0] + "\" is not on the screen");
            return Status::Failed;
        }
        fingerFrom_ = fingerAt_ = Centre(area);
        InputInjector::TouchBegin(kFinger, fingerAt_);
        held_ = true;
        framesLeft_ = drag ? frames : frames - 1;
        return Status::Running;
    }
    if (framesLeft_-- > 0) {
        if (drag) {
            const float t = float(frames - framesLeft_) / float(frames);
            fingerAt_ = fingerFrom_ + Vector2(std::stof(a[1]), std::stof(a[2])) * t;
            InputInjector::TouchMove(kFinger, fingerAt_);
        }
        return Status::Running;
    }
    InputInjector::TouchEnd(kFinger, fingerAt_);
    held_ = false;
    return Status::Done;
}

// "swipeat": aims as "lookat" does, through a touchpad: the finger moves the way the view must turn, a
// part of it each frame, and starts again from the pad's centre when it would leave the pad.
UiScript::Status UiScript::SwipeAt(const Step& s) {
    const auto& a = s.args;
    const auto lift = [this] {
        if (held_) InputInjector::TouchEnd(kFinger, fingerAt_);
        held_ = false;
    };
    if (framesLeft_ < 0) framesLeft_ = kAimFrames;
    const Camera* view = ViewEye::ViewCamera();
    if (!aim_ && view) aim_ = Target(*view, {a[1]});
    Transform* target = aim_.get();
    Rect pad;
    const bool padShown = AreaOf(a[0], pad);
    if (!view || !target || !padShown || framesLeft_-- == 0) {
        lift();
        Fail(s, !padShown ? "\"" + a[0] + "\" is not on the screen"
                          : "\"" + a[1] + "\" " + (target ? "could not be aimed at" : "is not in view"));
        return Status::Failed;
    }
    Vector3 offset;
    if (a.size() >= 5) offset = Vector3(std::stof(a[2]), std::stof(a[3]), std::stof(a[4]));
    const Vector3 viewport = view->WorldToViewportPoint(target->position() + offset);
    const Vector2 turn = viewport.z > 0 ? TurnTo(*view, viewport) : Vector2(180, 0);
    if (std::abs(turn.x) < 0.05f && std::abs(turn.y) < 0.05f) {
        lift();
        return Status::Done;
    }
    if (!held_) {
        fingerAt_ = Centre(pad);
        InputInjector::TouchBegin(kFinger, fingerAt_);
        held_ = true;
        return Status::Running;
    }
    const float perDegree = 1.0f / (TouchControlsFrontEnd::kTouchpadScale * std::max(0.01f, InputSettings::lookSensitivity));
    const Vector2 move(Mathf::Clamp(turn.x * perDegree * kSwipeGain, -kSwipeStep, kSwipeStep),
                       Mathf::Clamp(turn.y * perDegree * kSwipeGain, -kSwipeStep, kSwipeStep));
    const Vector2 next = fingerAt_ + move;
    const float margin = 8.0f;
    if (next.x < pad.x + margin || next.x > pad.x + pad.width - margin || next.y < pad.y + margin ||
        next.y > pad.y + pad.height - margin) {
        lift();  // and down again at the centre next frame
        return Status::Running;
    }
    fingerAt_ = next;
    InputInjector::TouchMove(kFinger, fingerAt_);
    return Status::Running;
}
