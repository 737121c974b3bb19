/*
 * Builds the property tables of a room and reads single values back out of them. AtCreation gives
 * the full starting table with "started" false; AtStart gives just the two entries that change
 * when the game begins. The readers accept tables from other clients, so a missing key yields a
 * default.
 */
#include "online/session/RoomProperties.h"

#include "online/session/PasswordHasher.h"

NetMap RoomProperties::AtCreation(const CreateRoomEventArgs& record, const std::string& creatorNickname) {
    NetMap p;
    p["op"] = NetValue(int32_t{1});
    p["saveurl"] = NetValue(record.SaveUrl);
    p["creator"] = NetValue(creatorNickname);
    p["pass"] = NetValue(record.UsePassword);
    p["mapname"] = NetValue(record.MapName);
    p["custommapid"] = NetValue(record.CustomMapId);
    p["custommapname"] = NetValue(record.CustomMapName);
    p["allowmods"] = NetValue(record.AllowMods);
    p["started"] = NetValue(false);
    return p;
}

// A key added to AtCreation must be added here as well if it is to be listed.
std::vector<std::string> RoomProperties::ListedKeys() {
    return {"op", "saveurl", "creator", "pass", "mapname", "custommapid", "custommapname", "allowmods"};
}

std::string RoomProperties::Secret(const std::string& password) {
    return PasswordHasher::Hash(PasswordHasher::PasswordForm(password));
}

NetMap RoomProperties::AtStart(const std::string& groundGuid) {
    NetMap p;
    p["ground"] = NetValue(groundGuid);
    p["started"] = NetValue(true);
    return p;
}

bool RoomProperties::Started(const NetMap& properties) {
    const auto it = properties.find("started");
    // Both a missing key and a null from Get end as false.
    const bool* value = it != properties.end() ? it->second.Get<bool>() : nullptr;
    return value && *value;
}

std::string RoomProperties::Text(const NetMap& properties, const std::string& key) {
    const auto it = properties.find(key);
    const std::string* value = it != properties.end() ? it->second.Get<std::string>() : nullptr;
    return value ? *value : std::string();
}
