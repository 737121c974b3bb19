#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "engine/net/server/RelayServerOptions.h"

struct MHD_Daemon;
struct MHD_Connection;

// The room-save upload and download: a POST to a path ending "/onlineplay/upload.php" with one
// multipart part "uploaded_file" answers {"url": ..., "error": ""}; a GET of that url serves the
// file. Only gzip members are kept (magic checked, inflated within a cap), under names drawn here;
// the sent file name is never used. libmicrohttpd runs its own thread.
class SaveEndpoint {
public:
    explicit SaveEndpoint(const RelayServerOptions& options);
    ~SaveEndpoint();
    [[nodiscard]] bool Start(std::string* error);
    void Stop();
    std::uint16_t port() const { return port_; }

    // What an upload body must be, and the reason when it is not (empty when accepted).
    static std::string CheckGzip(const std::string& body, std::size_t maxInflated);

private:
    struct Upload;
    static int OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                         const char* version, const char* uploadData, std::size_t* uploadSize, void** state);
    static void OnDone(void* self, MHD_Connection* connection, void** state, int reason);
    int Finish(MHD_Connection* connection, Upload& upload);
    int Serve(MHD_Connection* connection, const std::string& url);
    std::string Store(const std::string& body, std::string* error);

    RelayServerOptions options_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::set<std::string> names_;  // every name drawn; GET serves these only
    std::size_t storedBytes_ = 0;
};
