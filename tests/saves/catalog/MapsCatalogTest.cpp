/*
 * Checks how the maps server's JSON is parsed and how request addresses are built.
 * MapsCatalog::Parse() is tolerant of bad single entries but refuses an answer whose count is
 * unusable, while the address tests set the client's static base addresses for their own duration.
 */
#include "saves/catalog/MapsCatalog.h"

#include <gtest/gtest.h>

#include "saves/catalog/MapsServerClient.h"

namespace {

TEST(MapsCatalog, ReadsEntriesWhateverTheCaseOfTheirNamesAndKeepsDefaultsForTheRest) {
    const auto catalog = MapsCatalog::Parse(R"({"Count": 12, "maps": [
        {"id": "Forest", "PREVIEW": "http://x/f.png", "name": "Forest", "description": "a\\nb",
         "version": "2", "author": "Ann", "downloads": 1500, "lastupdate": 1551744000, "extra": [1]},
        {"id": "Bare", "downloads": "many", "lastupdate": 1e3},
        7, "not a map"]})");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->count, 12);
    ASSERT_EQ(catalog->maps.size(), 2u) << "items that are no objects are skipped";
    const MapEntry& forest = catalog->maps[0];
    EXPECT_EQ(forest.preview, "http://x/f.png");
    // The raw literal holds a JSON-escaped backslash, so the text keeps a backslash and an n, not
    // a line break.
    EXPECT_EQ(forest.description, "a\\nb");
    EXPECT_EQ(forest.downloads, 1500);
    EXPECT_EQ(forest.lastupdate, 1551744000);
    EXPECT_EQ(catalog->maps[1].downloads, 0) << "a mistyped count keeps its default";
    // 1e3 equals 1000 but is written as a floating-point number, which is not accepted for this
    // field.
    EXPECT_EQ(catalog->maps[1].lastupdate, 0);
    EXPECT_EQ(catalog->maps[1].name, "");
}

TEST(MapsCatalog, AnAnswerThatCannotBePagedIsAnError) {
    struct Case {
        const char* text;
        const char* why;
    };
    // 4294967296 is 2^32: cut to 32 bits it would become 0 and pass for an empty catalog, so the
    // range must be checked before narrowing.
    const Case cases[] = {
        {"<html>502</html>", "no JSON"},
        {"[1, 2]", "no object"},
        {R"({"count": -1, "maps": []})", "negative count"},
        {R"({"count": 4294967296, "maps": []})", "count past 32 bits"},
        {R"({"count": 2.5})", "count not whole"},
        {R"({"count": "3"})", "count as text"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MapsCatalog::Parse(c.text, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    // A missing count is fine and means 0; only one that is present and wrong is refused.
    const auto empty = MapsCatalog::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count, 0);
    EXPECT_TRUE(empty->maps.empty());
}

class MapAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        MapsServerClient::ApiBase = "http://127.0.0.1:9/system/api/";
        MapsServerClient::ArchiveBase = "https://cdn.example/maps/";
    }
    void TearDown() override {
        // The bases are static, so a value left here would reach later tests.
        MapsServerClient::ApiBase.clear();
        MapsServerClient::ArchiveBase.clear();
    }
};

TEST_F(MapAddresses, ListAndArchiveAddressesFollowTheServersFormat) {
    EXPECT_EQ(MapsServerClient::ListUrl(10, 20, 1, 0, "Linux", 0.25f),
              "http://127.0.0.1:9/system/api/list.php?limit=10&offset=20&sort=1&ascending=0&platform=Linux&t=0.25");
    EXPECT_EQ(MapsServerClient::GetMapZipUrl("Forest", "Android"), "https://cdn.example/maps/Forest/Forest-Android.zip");
    EXPECT_EQ(MapsServerClient::GetMapZipUrl("Mini Forest", "Linux"),
              "https://cdn.example/maps/Mini%20Forest/Mini%20Forest-Linux.zip")
        << "an id stays one path segment";
    EXPECT_EQ(MapsServerClient::Escape("a?b&c=d#e/f"), "a%3Fb%26c%3Dd%23e%2Ff");
    // These ids could name another folder or none, so no address is made instead of an escaped
    // one.
    for (const char* id : {"..", "a/b", "", "a\\b", "."}) EXPECT_EQ(MapsServerClient::GetMapZipUrl(id, "Linux"), "") << id;
    MapsServerClient::ArchiveBase.clear();
    EXPECT_EQ(MapsServerClient::GetMapZipUrl("Forest", "Linux"), "") << "no archive server set";
}

}  // namespace
