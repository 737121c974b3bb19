#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/server/RelayServerOptions.h"

struct MHD_Daemon;
struct MHD_Connection;

// The room-save upload and download: a POST to a path ending "/onlineplay/upload.php" with one
// multipart part "uploaded_file" answers {"url": ..., "error": ""}; a GET of that url serves the
// file. Only gzip members are kept (magic checked, inflated within a cap), under names drawn here;
// the sent file name is never used. libmicrohttpd runs its own thread; a watchdog thread of ours
// cuts requests past their deadline or below the minimum rate and deletes saves past their lifetime.
// Each address has a connection limit and a quota of stored bytes.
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
    struct Stored {
        std::string address;
        std::size_t bytes = 0;
        double storedAt = 0;  // seconds of the system clock
    };
    struct Open {
        int fd = -1;
        double startedAt = 0;  // steady clock
        std::size_t bytes = 0;
        bool answering = false, cut = false;
    };
    static void OnConnection(void* self, MHD_Connection* connection, void** socketContext, int code);
    void Watch();
    // Deletes the saves past their lifetime; call with mutex_ held.
    void Expire(double now);
    void Forget(std::map<std::string, Stored>::iterator it);
    static int OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                         const char* version, const char* uploadData, std::size_t* uploadSize, void** state);
    static void OnDone(void* self, MHD_Connection* connection, void** state, int reason);
    int Finish(MHD_Connection* connection, Upload& upload);
    int Serve(MHD_Connection* connection, const std::string& url);
    std::string Store(const std::string& body, const std::string& address, std::string* error);

    RelayServerOptions options_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Stored> names_;  // every name drawn and still kept; GET serves these only
    std::map<std::string, std::size_t> byAddress_;
    std::size_t storedBytes_ = 0;
    std::map<MHD_Connection*, Open> open_;
    std::thread watchdog_;
    std::condition_variable wake_;
    bool stopping_ = false;
};
