/*
 * Counts frames and, once per interval, rewrites a text label with timing, object counts and
 * recent script output. OnEnable subscribes to console messages, which gather in LuaLines until
 * the next refresh prints them. Update creates the label when it is needed, and OnDisable destroys
 * it, empties the lines and ends the subscription.
 */
#include "app/StatsMan.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/events/LuaConsoleMessageArgs.h"
#include "engine/math/FloatText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "mods/RootsManager.h"

double StatsMan::Now() const { return Clock ? Clock() : double(Time::realtimeSinceStartup()); }

void StatsMan::Start() {
    lastRefresh_ = Now();
    frames_ = 0;
    fpsSum_ = 0;
    count_ = 0;
}

void StatsMan::OnEnable() {
    luaSub_ = EventBus::AddListener(
        "OnLuaConsoleMessage",
        [this](const EventArgs& e) {
            // An event carrying another argument type is ignored.
            if (const auto* args = e.As<LuaConsoleMessageArgs>()) OnLuaConsoleMessage(args->Message);
        },
        this);
}

void StatsMan::OnLuaConsoleMessage(const std::string& message) {
    LuaLines.push_back(message);
    while (LuaLines.size() > kLuaLines) LuaLines.pop_front();
}

void StatsMan::Update() {
    ++frames_;
    const double now = Now();
    // Until more than UpdateInterval has passed, a frame is just counted.
    if (now <= lastRefresh_ + UpdateInterval) return;
    // Also true after OnDisable, so a re-enabled overlay gets a new label.
    if (!overlay_) {
        // Top left, 15 pixels in from the corner.
        Text* label = UiLayout::Label(transform(), "FPS Display", "", {0, 1}, {15, -15}, {900, 200}, 14);
        label->SetColor(tx_Color);
        label->SetSupportRichText(false);
        overlay_ = Ref<GameObject>(label->gameObject());
    }
    // Divides by the time really elapsed, not by UpdateInterval: 30 frames in 1.5 s give 20 fps
    // and 50 ms.
    const float fps = float(frames_ / (now - lastRefresh_));
    const float ms = 1000.0f / std::max(fps, 0.00001f);
    fpsSum_ += fps;
    ++count_;
    // The mean of the refresh values, not weighted by time: 60 and then 20 give 40. OnDisable
    // leaves the sum and count as they are.
    const float average = float(fpsSum_ / count_);
    RootsManager* roots = RootsManager::Instance();
    // Without a RootsManager the three counts show as 0.
    const int all = roots ? int(roots->RootsCount()) : 0;
    const int active = roots ? roots->ActiveObjectsCount() : 0;
    const int mine = roots ? roots->MyObjectsCount() : 0;
    std::string text = "Time : " + FloatText::General(ms) + " ms     Current FPS: " + FloatText::General(fps) +
                       "     AvgFPS: " + FloatText::General(average) + "\n";
    text += "Objects : " + std::to_string(all) + "     Active Objects : " + std::to_string(active) +
            "     My objects: " + std::to_string(mine) + "\n";
    text += "\nLua console:";
    for (const std::string& line : LuaLines) text += "\n" + line;
    if (Text* label = Overlay()) label->SetText(std::move(text));
    lastRefresh_ = now;
    frames_ = 0;
}

void StatsMan::OnDisable() {
    if (GameObject* go = overlay_.get()) DestroyImmediate(go);
    overlay_ = Ref<GameObject>();
    LuaLines.clear();
    luaSub_.Reset();
}

Text* StatsMan::Overlay() const {
    GameObject* go = overlay_.get();
    return go ? go->GetComponent<Text>() : nullptr;
}
