#pragma once

#include <functional>
#include <string>

#include "engine/web/IHttp.h"

// One level save fetched from a server into a slot ("<name>_5_bms.txt" in the data folder). The
// file comes down beside the slots first and replaces the slot only when it reads as a level save,
// so a cut, refused, cancelled or bogus transfer leaves the slot as it was.
class SaveDownload {
public:
    SaveDownload() = default;
    SaveDownload(const SaveDownload&) = delete;
    SaveDownload& operator=(const SaveDownload&) = delete;
    ~SaveDownload() { Cancel(); }

    // False (nothing started) for a name that is no slot name or an address that is not http(s).
    // Afterwards `done` runs once on the main thread with the slot's path, or with an error text.
    bool Start(IHttp* http, const std::string& url, const std::string& name, std::function<void(float percent)> progress,
               std::function<void(const std::string& path, const std::string& error)> done);
    // Nothing is called back afterwards.
    void Cancel();
    bool Running() const { return id_ != 0; }

private:
    IHttp* http_ = nullptr;
    HttpRequestId id_ = 0;
};
