#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Feature switches and a message from the makers, known from the stored "rs_*" preferences at once.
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

    void Awake() override;
    void OnDestroy() override;
    // Reads the stored values; a stored switch is on only when it is exactly 1.
    void LoadStored();
    // "dd/MM/yyyy" exactly, or none.
    static bool ParseDate(const std::string& text, Date& out);

private:
    static inline Ref<RemoteSettings> instance_;
};
