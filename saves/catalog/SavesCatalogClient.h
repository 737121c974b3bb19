#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "saves/catalog/Catalog.h"

class IHttp;

// Fetches the saves index ("/sss/saves/v5/index.json" on the content server) and names the files
// its entries download.
class SavesCatalogClient {
public:
    // The index address (a setting); empty: nothing is asked and the error action says so.
    static inline std::string IndexUrl;

    SavesCatalogClient(IHttp* http, std::string indexUrl) : http_(http), indexUrl_(std::move(indexUrl)) {}

    // GET the index; exactly one of the actions runs, later, on the main thread (a bad index or a
    // missing address goes to the error action).
    void Load(std::function<void(const Catalog&)> answer, std::function<void(const std::string&)> error);

    // The save name of a download address: its last path segment (query and fragment cut off)
    // without "_5_sss.txt". None for an address that is not http(s), a segment that does not end so,
    // or a name that could not be a slot file here.
    static std::optional<std::string> SaveNameOf(std::string_view downloadUrl);

    static constexpr std::string_view kServerSuffix = "_5_sss.txt";

private:
    IHttp* http_;
    std::string indexUrl_;
};
