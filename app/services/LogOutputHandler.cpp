#include "app/services/LogOutputHandler.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace {

// Set while this thread makes or answers a post: what it logs then is not sent again.
thread_local bool inPostPath = false;


// Read once: the model comes from a system file.
const std::string& DeviceModel() {
    static const std::string model = Application::deviceModel();
    return model;
}

}  // namespace

std::vector<HttpFormField> LogOutputHandler::Form(const std::string& message, const std::string& stackTrace,
                                                  LogType type) {
    return {{"LEVEL", LogTypeName(type)},
            {"Message", message},
            {"Stack_Trace", stackTrace},
            {"Device_Model", DeviceModel()}};
}

void LogOutputHandler::OnEnable() {
    DontDestroyOnLoad(gameObject());
    logToken_ = Application::AddLogCallback(
        [this](const std::string& message, const std::string& trace, LogType type) { HandleLog(message, trace, type); });
}

void LogOutputHandler::OnDisable() { logToken_.Reset(); }

void LogOutputHandler::OnDestroy() {
    logToken_.Reset();
    if (inFlight_ && Http) Http->Cancel(inFlight_);
    inFlight_ = 0;
}

void LogOutputHandler::HandleLog(const std::string& message, const std::string& stackTrace, LogType type) {
    if (inPostPath || Endpoint.empty() || !Http) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(Form(message, stackTrace, type));
    while (queue_.size() > kMaxQueued) queue_.pop_front();
}

void LogOutputHandler::Update() { SendNext(); }

std::size_t LogOutputHandler::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void LogOutputHandler::SendNext() {
    if (inFlight_ || !Http || Endpoint.empty()) return;
    std::vector<HttpFormField> form;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        form = std::move(queue_.front());
        queue_.pop_front();
    }
    SendData(std::move(form));
}

void LogOutputHandler::SendData(std::vector<HttpFormField> form) {
    if (!Http || Endpoint.empty()) return;
    inPostPath = true;
    Ref<LogOutputHandler> self(this);
    // The answer is not examined: a failed post is dropped without a word.
    inFlight_ = Http->PostForm(Endpoint, std::move(form), [self](const HttpResponse&) {
        inPostPath = true;
        if (LogOutputHandler* handler = self.get()) {
            handler->inFlight_ = 0;
            handler->SendNext();
        }
        inPostPath = false;
    });
    inPostPath = false;
}
