/*
 * Collects log messages into one process-wide text while logging is enabled, and saves it on
 * request. Start makes the first component the live instance, subscribes to the three log events
 * and keeps its object across scene loads. Messages arrive through OnLogMessage, which appends and
 * trims under a mutex. The text and the list of message sizes are shared state and must change
 * together under that lock.
 */
#include "app/shell/LogsCollector.h"

#include <deque>

#include "app/services/AppPrefs.h"
#include "core/EventBus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace {

// Log callbacks may run on any thread.
std::mutex& TextMutex() {
    static std::mutex m;
    return m;
}

std::string& Text() {
    static std::string text;
    return text;
}

// The length of each message in Text(), oldest first.
std::deque<size_t>& MessageSizes() {
    // The sizes must add up to the length of Text(), since trimming uses them to find where
    // messages end.
    static std::deque<size_t> sizes;
    return sizes;
}


}  // namespace

std::string LogsCollector::CollectedText() {
    std::lock_guard lock(TextMutex());
    return Text();
}

void LogsCollector::ClearCollected() {
    std::lock_guard lock(TextMutex());
    Text().clear();
    MessageSizes().clear();
}

void LogsCollector::Start() {
    // A duplicate leaves before subscribing, so each event has one collector handling it.
    if (LogsCollector* live = Instance.get(); live && live != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    // Tells OnDestroy that this component got past the duplicate check and has something to undo.
    started_ = true;
    if (AppPrefs::IsLoggingEnabled()) StartCollecting();
    enabledSub_ = EventBus::AddListener("LogEnabled", [this](const EventArgs&) { StartCollecting(); }, this);
    disabledSub_ = EventBus::AddListener("LogDisabled", [this](const EventArgs&) { StopCollecting(); }, this);
    saveSub_ = EventBus::AddListener("SaveLog", [this](const EventArgs&) { SaveToFile(); }, this);
    DontDestroyOnLoad(gameObject());
}

void LogsCollector::OnDestroy() {
    if (!started_) return;
    StopCollecting();
    enabledSub_.Reset();
    disabledSub_.Reset();
    saveSub_.Reset();
}

void LogsCollector::StartCollecting() {
    // A held token means the callback is already registered; a second one would record each
    // message twice.
    if (logToken_) return;
    logToken_ = Application::AddLogCallback(
        [this](const std::string& message, const std::string& trace, LogType type) { OnLogMessage(message, trace, type); });
}

// Ends the callback only; the text collected so far stays and can still be saved.
void LogsCollector::StopCollecting() { logToken_.Reset(); }

void LogsCollector::OnLogMessage(const std::string& message, const std::string& stackTrace, LogType type) {
    std::lock_guard lock(TextMutex());
    std::string& text = Text();
    const size_t before = text.size();
    text.append("[").append(LogTypeName(type)).append("] ").append(message).append("\n");
    text.append("(stacktrace) ").append(stackTrace).append("\n");
    std::deque<size_t>& sizes = MessageSizes();
    // Counts the whole entry: type tag, message, stack trace and line breaks.
    sizes.push_back(text.size() - before);
    // The newest messages matter: past the cap by a quarter, whole messages go from the front until
    // the text fits again (one move of the text per quarter of the cap, not per message).
    if (text.size() <= kMaxCollectedBytes + kMaxCollectedBytes / 4) return;
    // The cap is 1048576 bytes, so trimming starts above 1310720. Sizes are summed first and the
    // text is erased once, which moves the remaining bytes a single time.
    size_t cut = 0;
    // A single message above the trimming limit is dropped too, leaving the text empty.
    while (!sizes.empty() && text.size() - cut > kMaxCollectedBytes) {
        cut += sizes.front();
        sizes.pop_front();
    }
    text.erase(0, cut);
}

void LogsCollector::SaveToFile() {
    const std::string path = Application::persistentDataPath() + "/Log.txt";
    Debug::Log("save path: " + path);
    // Works on a copy, so the mutex is free during the write and the error log below; a logged
    // message can come back through OnLogMessage, which locks it again.
    const std::string text = CollectedText();
    std::string error;
    if (!Files::WriteAtomic(path, std::string_view(text), &error)) Debug::LogError("Log.txt not written: " + error);
}
