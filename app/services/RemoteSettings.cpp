#include "app/services/RemoteSettings.h"

#include <cctype>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/web/IHttp.h"

void RemoteSettings::Awake() {
    if (instance_ && instance_.get() != this) {
        DestroyImmediate(gameObject());
        return;
    }
    instance_ = Ref<RemoteSettings>(this);
    LoadStored();
    StartCoroutine(FetchRoutine());
}

void RemoteSettings::OnDestroy() {
    if (instance_.get() == this) instance_ = Ref<RemoteSettings>();
}

void RemoteSettings::LoadStored() {
    BuildBattle = PlayerPrefs::GetInt("rs_buildbattle", 0) == 1;
    OnlinePlay = PlayerPrefs::GetInt("rs_onlineplay", 0) == 1 || (!HasSettingsServer && OnlineAddressSet);
    HighlightOnline = PlayerPrefs::GetInt("rs_highlight_online", 0) == 1;
    Message = PlayerPrefs::GetString("rs_message", "");
    const std::string sale = PlayerPrefs::GetString("rs_saledate", "14/01/2022");
    if (!ParseDate(sale, SaleDate)) {
        SaleDate = Date{};
        Debug::Log("sale not parsed " + sale);
    }
}

bool RemoteSettings::ParseDate(const std::string& text, Date& out) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2)),
              year = std::stoi(text.substr(6, 4));
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return false;
    out = {day, month, year};
    return true;
}

Routine RemoteSettings::FetchRoutine() {
    if (SettingsAddress.empty() || Http == nullptr) {
        Debug::Log(SettingsAddress.empty() ? "remote settings: no address set, nothing fetched"
                                           : "remote settings: no web client, nothing fetched");
        co_return;
    }
    // The answer may come after this component is gone; it only fills the shared slot.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    Http->Get(SettingsAddress, [answer](const HttpResponse& response) { *answer = response; });
    // A plain pointer in the wait: this compiler frees a temporary with an owning capture twice.
    const std::optional<HttpResponse>* slot = answer.get();
    co_await WaitUntil{[slot] { return slot->has_value(); }};
    const HttpResponse& response = **answer;
    if (!response.ok()) {
        Debug::Log("ERROR: " + (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
        co_return;
    }
    std::string error;
    if (!StoreFetched(response.body, &error)) {
        Debug::Log("ERROR: " + error);
        co_return;
    }
    LoadStored();
}

bool RemoteSettings::StoreFetched(const std::string& body, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded()) return fail("the settings document is no JSON");
    if (!doc.is_object()) return fail("the settings document is no JSON object");
    bool flags[3] = {false, false, false};
    std::string texts[2];
    const char* flagNames[3] = {"buildbattle", "onlineplay", "highlightonline"};
    const char* textNames[2] = {"message", "saledate"};
    for (int i = 0; i < 3; ++i) {
        const auto f = doc.find(flagNames[i]);
        if (f == doc.end()) continue;
        if (!f->is_boolean()) return fail(std::string("\"") + flagNames[i] + "\" is not true or false");
        flags[i] = f->get<bool>();
    }
    for (int i = 0; i < 2; ++i) {
        const auto f = doc.find(textNames[i]);
        if (f == doc.end()) continue;
        if (!f->is_string()) return fail(std::string("\"") + textNames[i] + "\" is not a text");
        texts[i] = f->get<std::string>();
    }
    PlayerPrefs::SetInt("rs_buildbattle", flags[0] ? 1 : 0);
    PlayerPrefs::SetInt("rs_onlineplay", flags[1] ? 1 : 0);
    PlayerPrefs::SetInt("rs_highlight_online", flags[2] ? 1 : 0);
    PlayerPrefs::SetString("rs_message", texts[0]);
    PlayerPrefs::SetString("rs_saledate", texts[1]);
    return true;
}
