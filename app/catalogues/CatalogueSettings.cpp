/*
 * Reads the catalogue addresses from a JSON file into the static settings of the saves, mods and
 * map clients and into NewsUrl. Each value passes through Address, which yields an empty string
 * for anything unusable, and empty means unset. Client picks the web client the catalogues share.
 */
#include "app/catalogues/CatalogueSettings.h"

#include <nlohmann/json.hpp>

#include "app/WebClients.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "mods/ModsCatalogClient.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/catalog/SavesCatalogClient.h"
#include "saves/catalog/WebAddress.h"

namespace {

// Only an http(s) address counts; a folder address gets its closing "/".
std::string Address(const nlohmann::json& json, const char* key, bool folder) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) return {};
    std::string url = it->get<std::string>();
    if (!WebAddress::IsHttp(url)) {
        Debug::LogWarning(std::string("catalogs.json: ") + key + " is no http(s) address, left unset");
        return {};
    }
    if (folder && !url.ends_with('/')) url += '/';
    return url;
}

}  // namespace

IHttp* CatalogueSettings::Client() { return Http ? Http : &WebClients::Install(); }

void CatalogueSettings::Load(const std::filesystem::path& file) {
    if (!Files::IsFile(file)) return;
    const auto text = Files::ReadAllText(file);
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing. An
    // unreadable file gives a null value, so both end in the is_object check below.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        Debug::LogError("catalogs.json is no JSON object; the catalogues stay unset");
        return;
    }
    // The index is a single document, so it gets no closing slash; the others are bases to which
    // paths are appended.
    SavesCatalogClient::IndexUrl = Address(json, "savesIndex", false);
    ModsCatalogClient::BaseUrl = Address(json, "modsService", true);
    ModsCatalogClient::StoreUrl = Address(json, "modsStore", true);
    NewsUrl = Address(json, "news", true);
    // The map catalogue too, unless the command line named it.
    if (MapsServerClient::ApiBase.empty()) MapsServerClient::ApiBase = Address(json, "mapsApi", true);
    if (MapsServerClient::ArchiveBase.empty()) MapsServerClient::ArchiveBase = Address(json, "mapsArchives", true);
}

void CatalogueSettings::LoadFromDataFolder() {
    Load(std::filesystem::path(Application::persistentDataPath()) / "catalogs.json");
}
