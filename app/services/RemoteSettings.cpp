#include "app/services/RemoteSettings.h"

#include <cctype>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

void RemoteSettings::Awake() {
    if (instance_ && instance_.get() != this) {
        DestroyImmediate(gameObject());
        return;
    }
    instance_ = Ref<RemoteSettings>(this);
    LoadStored();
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
