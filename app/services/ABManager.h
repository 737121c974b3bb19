#pragma once

#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class IHttp;

// Announces the player to the A/B test server once per run; kept across scene loads. It stores no
// answer: GetVariant reads what a later use may store under "ab" + id.
class ABManager final : public Behaviour {
public:
    static ABManager* Instance() { return instance_.get(); }
    // The A/B test server (a setting, ending in "/"); empty: nothing is sent.
    static inline std::string ServerAddress;
    static inline IHttp* Http = nullptr;  // the app's web client; none: nothing is sent

    void Awake() override;
    void OnDestroy() override;

    static int GetVariant(const std::string& id);
    void StartExperiments() { RequestExperiment("testid"); }
    // Posts {"id":id} to ServerAddress + "panel.php?post=" + id.
    void RequestExperiment(const std::string& id);
    using OnSuccess = std::function<void(const std::string& body)>;
    using OnError = std::function<void(const std::string& error)>;
    Routine SendPostJson(std::string address, std::string json, OnSuccess onSuccess, OnError onError);

private:
    static inline Ref<ABManager> instance_;
};
