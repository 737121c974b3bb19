#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class IHttp;

// Feature switches and a message from the makers, known from the stored "rs_*" preferences at once;
// each instance then fetches the settings document once and keeps its answer for the next start.
class RemoteSettings final : public Behaviour {
public:
    struct Date {
        int Day = 14, Month = 1, Year = 2022;
        bool operator==(const Date&) const = default;
    };

    static RemoteSettings* Instance() { return instance_.get(); }

    // Set by the program before the settings wake. Without a settings server nothing is fetched,
    // and online play is on whenever an online address is set; with one, its stored values rule.
    static inline bool HasSettingsServer = false;
    static inline bool OnlineAddressSet = false;

    bool BuildBattle = false;
    bool OnlinePlay = false;
    bool HighlightOnline = false;
    std::string Message;
    Date SaleDate;

    // The settings document on the content server (a setting); empty: nothing is fetched.
    static inline std::string SettingsAddress;
    static inline IHttp* Http = nullptr;  // the app's web client; none: nothing is fetched

    void Awake() override;
    void OnDestroy() override;
    // Reads the stored values; a stored switch is on only when it is exactly 1.
    void LoadStored();
    // GET SettingsAddress; on success StoreFetched and LoadStored, on any error the values stay.
    Routine FetchRoutine();
    // Reads the document (unknown fields ignored, a wrong type or no object an error) and stores its
    // values; false with `error` set, and nothing stored, when it can't be read.
    static bool StoreFetched(const std::string& body, std::string* error = nullptr);
    // "dd/MM/yyyy" exactly, or none.
    static bool ParseDate(const std::string& text, Date& out);

private:
    static inline Ref<RemoteSettings> instance_;
};
