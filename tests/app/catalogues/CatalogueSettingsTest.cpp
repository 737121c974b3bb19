/*
 * Checks how one settings file fills the static addresses of the catalogue clients: web addresses
 * are taken over, an ftp one is not, and an address set beforehand is kept.
 */
#include "app/catalogues/CatalogueSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Debug.h"
#include "mods/ModsCatalogClient.h"
#include "saves/catalog/MapsServerClient.h"
#include "saves/catalog/SavesCatalogClient.h"

namespace fs = std::filesystem;

TEST(CatalogueSettings, ReadsEveryAddressKeepsOnlyWebOnesAndLeavesTheCommandLinesMapAddress) {
    Debug::SetStderrEnabled(false);
    const fs::path file = fs::temp_directory_path() / "brickmor_catalogs_test.json";
    // The stream is a temporary that closes at the end of the statement, so Load finds the whole
    // file.
    std::ofstream(file) << R"({"savesIndex": "https://saves.example/sss/saves/v5/index.json",
        "modsService": "https://mods.example/api", "modsStore": "ftp://store.example/",
        "news": "http://news.example/feed/", "mapsApi": "https://maps.example/system/api",
        "mapsArchives": "https://cdn.example/maps/"})";
    // One maps address is empty and the other is set, so the single Load shows both sides: the
    // empty one is filled from the file and the set one stays.
    MapsServerClient::ApiBase.clear();
    MapsServerClient::ArchiveBase = "http://127.0.0.1:8000/maps/";  // given on the command line
    CatalogueSettings::Load(file);
    EXPECT_EQ(SavesCatalogClient::IndexUrl, "https://saves.example/sss/saves/v5/index.json");
    EXPECT_EQ(ModsCatalogClient::BaseUrl, "https://mods.example/api/") << "a folder address ends in /";
    EXPECT_EQ(ModsCatalogClient::StoreUrl, "") << "not a web address";
    EXPECT_EQ(CatalogueSettings::NewsUrl, "http://news.example/feed/");
    EXPECT_EQ(MapsServerClient::ApiBase, "https://maps.example/system/api/");
    EXPECT_EQ(MapsServerClient::ArchiveBase, "http://127.0.0.1:8000/maps/") << "the command line wins";

    // These are statics and would carry over into other tests of the same process.
    SavesCatalogClient::IndexUrl.clear();
    ModsCatalogClient::BaseUrl.clear();
    CatalogueSettings::NewsUrl.clear();
    MapsServerClient::ApiBase.clear();
    MapsServerClient::ArchiveBase.clear();
    fs::remove(file);
    Debug::SetStderrEnabled(true);
}
