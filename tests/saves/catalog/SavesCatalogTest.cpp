/*
 * Covers the catalog of shared saves: parsing its entries, deriving a local save name from a
 * download address and recognising web addresses. Parsing skips what it cannot use, whereas naming
 * refuses: an address yields a name only if it is http or https and its last segment ends in
 * _5_sss.txt with something before it.
 */
#include <gtest/gtest.h>

#include "saves/catalog/Catalog.h"
#include "saves/catalog/SavesCatalogClient.h"
#include "saves/catalog/WebAddress.h"

TEST(SavesCatalog, EntriesKeepTheirOrderAndMissingFieldsStayEmpty) {
    const auto catalog = Catalog::Parse(R"({"Entries":[
        {"name":"Castle","icon":"http://h/c.png","description":"big","size":"1.2 MB","download":"http://h/Castle_5_sss.txt","author":"ann"},
        7,
        {"name":"Bridge","size":3}]})");
    ASSERT_TRUE(catalog);
    ASSERT_EQ(catalog->Entries.size(), 2u);
    EXPECT_EQ(catalog->Entries[0].name, "Castle");
    EXPECT_EQ(catalog->Entries[0].size, "1.2 MB");
    EXPECT_EQ(catalog->Entries[0].author, "ann");
    EXPECT_EQ(catalog->Entries[1].name, "Bridge");
    // The size 3 is a JSON number and the field is text, so it stays empty.
    EXPECT_EQ(catalog->Entries[1].size, "");

    // The Entries key may be missing, but the root must be an object: a bare array is refused.
    EXPECT_TRUE(Catalog::Parse("{}")->Entries.empty());
    std::string error;
    EXPECT_FALSE(Catalog::Parse("[1]", &error));
    EXPECT_FALSE(Catalog::Parse("{\"Entries\": [", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SavesCatalog, SaveNamesComeOnlyFromAPlainLastSegmentWithTheServerEnding) {
    struct Case {
        const char* url;
        // nullopt means the address is refused and gives no save name.
        std::optional<std::string> name;
    } cases[] = {
        {"http://cdn.example/sss/saves/v5/Castle_5_sss.txt", "Castle"},
        {"https://cdn.example/files/Castle_5_sss.txt?q=1", "Castle"},
        {"https://cdn.example/files/Castle_5_sss.txt#top", "Castle"},
        {"http://h/my_red_car_5_sss.txt", "my_red_car"},
        {"http://h/x.txt", std::nullopt},            // shorter than the ending: no cut out of range
        {"http://h/_5_sss.txt", std::nullopt},       // nothing before the ending
        {"http://h/Castle_4_sss.txt", std::nullopt}, // another version
        {"http://h/../a_5_sss.txt", "a"},            // the last segment is all that names the file
        {"http://h/a%2F..%2Fb_5_sss.txt", "a%2F..%2Fb"},  // never decoded into a path
        {"http://h/dir/", std::nullopt},
        {"file:///etc/Castle_5_sss.txt", std::nullopt},
        {"ftp://h/Castle_5_sss.txt", std::nullopt},
        {"Castle_5_sss.txt", std::nullopt},
        {"../a_5_sss.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SavesCatalogClient::SaveNameOf(c.url), c.name) << c.url;
}

TEST(SavesCatalog, WebAddressesAreHttpOnly) {
    EXPECT_TRUE(WebAddress::IsHttp("http://a"));
    EXPECT_TRUE(WebAddress::IsHttp("HTTPS://a/b"));
    EXPECT_FALSE(WebAddress::IsHttp("https://"));
    EXPECT_FALSE(WebAddress::IsHttp("file:///x"));
    EXPECT_FALSE(WebAddress::IsHttp(""));
    // The query holds a slash of its own, so it must be cut off before the last slash is looked
    // for; otherwise the result would be y.
    EXPECT_EQ(WebAddress::LastSegment("http://h/a/b.zip?x=/y"), "b.zip");
}
