/*
 * Keeps one manager alive across scenes and posts an experiment id to the test server when that
 * manager awakes. Awake leads through StartExperiments and RequestExperiment to SendPostJson, a
 * routine that waits for the web client's callback and then reports success or failure.
 * ServerAddress and Http must be set before Awake, or the only automatic request is dropped with a
 * log line.
 */
#include "app/services/ABManager.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/web/IHttp.h"

void ABManager::Awake() {
    for (ABManager* other : GameObject::FindObjectsOfType<ABManager>(true)) {
        if (other != this) {
            // The newcomer gives way to a manager that already exists, returning before it can
            // replace instance_ or send a second request.
            DestroyImmediate(gameObject());
            return;
        }
    }
    DontDestroyOnLoad(gameObject());
    instance_ = Ref<ABManager>(this);
    StartExperiments();
}

void ABManager::OnDestroy() {
    // A duplicate destroyed in Awake comes through here too and must not clear the reference to
    // the surviving manager.
    if (instance_.get() == this) instance_ = Ref<ABManager>();
}

// The id "testid" is read from the key "abtestid"; a missing key gives variant 0.
int ABManager::GetVariant(const std::string& id) { return PlayerPrefs::GetInt("ab" + id, 0); }

void ABManager::RequestExperiment(const std::string& id) {
    const std::string json = nlohmann::json{{"id", id}}.dump();
    StartCoroutine(SendPostJson(ServerAddress + "panel.php?post=" + id, json,
                                [](const std::string& body) {
                                    // Read to check it; no variant is kept.
                                    const auto answer = nlohmann::json::parse(body, nullptr, false);
                                    // Parsing runs with exceptions off, so malformed text comes
                                    // back as a discarded value and has to be tested for.
                                    if (answer.is_discarded() || !answer.is_object())
                                        Debug::Log("A/B answer is no JSON object");
                                },
                                {}));
}

Routine ABManager::SendPostJson(std::string address, std::string json, OnSuccess onSuccess, OnError onError) {
    if (ServerAddress.empty() || Http == nullptr) {
        Debug::Log(ServerAddress.empty() ? "A/B test: no server address set, nothing sent"
                                         : "A/B test: no web client, nothing sent");
        co_return;
    }
    // Shared between the routine and the web callback, so a late answer still has somewhere to go
    // if the routine was stopped meanwhile.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    Http->PostRaw(std::move(address), std::move(json), "application/json",
                  [answer](const HttpResponse& response) { *answer = response; },
                  {{"cache-control", "no-cache"}});
    // A plain pointer in the wait: this compiler frees a temporary with an owning capture twice.
    const std::optional<HttpResponse>* slot = answer.get();
    co_await WaitUntil{[slot] { return slot->has_value(); }};
    // The wait ends only once the slot is filled, so both dereferences are valid here.
    const HttpResponse& response = **answer;
    if (!response.ok()) {
        // Prefers the client's own error text; without one a status of 404 becomes "HTTP 404".
        const std::string error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
        Debug::Log("Error: " + error);
        if (onError) onError(error);
        co_return;
    }
    Debug::Log("All OK");
    Debug::Log("Status Code: " + std::to_string(response.status));
    if (onSuccess) onSuccess(response.body);
}
