#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/CallbackToken.h"
#include "engine/platform/LogType.h"
#include "engine/scene/Behaviour.h"
#include "engine/web/HttpFormField.h"
#include "engine/web/IHttp.h"

// Sends every logged message to the log-collection service as one form ("LEVEL", "Message",
// "Stack_Trace", "Device_Model"), in order. Only with an endpoint set. One request is in flight at a
// time; the messages waiting behind it are bounded (the oldest are dropped), and nothing logged while
// a post is being made or answered is sent, so the handler can't feed itself.
class LogOutputHandler final : public Behaviour {
public:
    static constexpr std::size_t kMaxQueued = 1000;

    // The service's address (path "/inputs/<token>/tag/<tag>"), a setting; empty sends nothing.
    static inline std::string EndpointSetting;
    std::string Endpoint;
    IHttp* Http = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // The log callback; may run on any thread.
    void HandleLog(const std::string& message, const std::string& stackTrace, LogType type);
    // Posts one form now (the next queued one is sent once it is answered).
    void SendData(std::vector<HttpFormField> form);

    static std::vector<HttpFormField> Form(const std::string& message, const std::string& stackTrace, LogType type);
    std::size_t Queued() const;
    bool InFlight() const { return inFlight_ != 0; }

private:
    void SendNext();

    CallbackToken logToken_;
    mutable std::mutex mutex_;
    std::deque<std::vector<HttpFormField>> queue_;
    HttpRequestId inFlight_ = 0;
};
