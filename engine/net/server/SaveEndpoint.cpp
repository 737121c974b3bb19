/*
 * Accepts gzip saves as multipart form uploads over HTTP, stores them under random names and
 * serves them back until their lifetime ends. libmicrohttpd's thread runs the callbacks: OnRequest
 * gathers an upload over several calls, Finish checks and stores it, and OnDone frees its state. A
 * watchdog thread cuts late or slow connections and deletes expired saves. Both threads share the
 * connection table, the index of saves and the byte counts, all guarded by mutex_. The index, not
 * the directory, decides what is served, and Start rebuilds it from the files on disk.
 */
#include "engine/net/server/SaveEndpoint.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <zlib.h>

#include "engine/platform/Debug.h"

namespace fs = std::filesystem;

namespace {

// An upload is recognised by the tail of its path, whatever comes before; a download path must
// begin with kSavesPath.
constexpr std::string_view kUploadSuffix = "/onlineplay/upload.php";
constexpr std::string_view kSavesPath = "/onlineplay/saves/";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// 32 lowercase hex digits and ".gz": the only names this endpoint writes or serves.
bool IsDrawnName(std::string_view name) {
    // The hex digits leave no room for a slash or dot in the path built from a name. Temporary
    // names have 40 characters with ".part" and fail the length test, so Start does not index
    // them.
    if (name.size() != 35 || !EndsWith(name, ".gz")) return false;
    for (std::size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Connection ages use this clock, which changes to the system time do not move. Save ages use
// WallNow, because they must compare with file times from earlier runs.
double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double WallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string AddressOf(const sockaddr* addr) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!addr) return {};
    if (addr->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
    else if (addr->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    return text;
}

// The body is copied because callers pass temporaries, while libmicrohttpd sends after this
// returns. Destroying the response drops only this function's reference; the queued one keeps its
// own.
MHD_Result Respond(MHD_Connection* connection, unsigned status, const std::string& body, const char* type) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Content-Type", type);
    const MHD_Result r = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return r;
}

// Refused uploads also get status 200; the client tells them by a non-empty error and an empty
// url.
MHD_Result Answer(MHD_Connection* connection, const std::string& url, const std::string& error) {
    const nlohmann::json j{{"url", url}, {"error", error}};
    return Respond(connection, MHD_HTTP_OK, j.dump(), "application/json");
}

}  // namespace

// State of one upload, from the first OnRequest call to OnDone. The first error stays and stops
// the collecting, but the rest of the body is still read so that the answer can carry the error.
struct SaveEndpoint::Upload {
    SaveEndpoint* owner = nullptr;
    MHD_PostProcessor* post = nullptr;
    std::string body;
    int parts = 0;
    std::string lastKey;
    std::string error;
    bool isUpload = false;
};

SaveEndpoint::SaveEndpoint(const RelayServerOptions& options) : options_(options) {}

SaveEndpoint::~SaveEndpoint() { Stop(); }

// The mutex is released before the waits below, because both the watchdog and the daemon's closing
// callbacks take it. The watchdog ends first, while the sockets it may shut down still belong to
// the daemon. A second call, such as the destructor's, finds nothing left to stop.
void SaveEndpoint::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

// Watch shuts sockets down under the same mutex, so a connection erased here cannot be cut later
// through a reused descriptor number. A missing descriptor is kept as -1, which Watch skips.
void SaveEndpoint::OnConnection(void* self, MHD_Connection* connection, void**, int code) {
    auto* owner = static_cast<SaveEndpoint*>(self);
    std::lock_guard lock(owner->mutex_);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        owner->open_[connection] = Open{info ? info->connect_fd : -1, SteadyNow()};
    } else {
        owner->open_.erase(connection);
    }
}

// A request must end within requestSeconds; until its answer is queued it must also keep the minimum
// rate once its grace is over (headers count as nothing, so a request that never finishes them is cut
// then too). Cutting shuts the socket down: libmicrohttpd sees it closed and ends the connection itself.
void SaveEndpoint::Watch() {
    const double deadline = std::max(1.0, options_.requestSeconds);
    // The default 120 s gives a grace of min(10, 30) = 10 s; a deadline of 20 s would give 5 s.
    const double grace = std::min(10.0, deadline / 4);
    std::unique_lock lock(mutex_);
    double expiredAt = 0;
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(100));
        if (stopping_) break;
        const double now = SteadyNow();
        for (auto& [connection, o] : open_) {
            const double age = now - o.startedAt;
            const bool late = age > deadline;
            // The rate is averaged over the request's whole age: at 4096 bytes per second, a
            // request aged 20 s must have brought 81920 bytes.
            const bool slow = !o.answering && age > grace && double(o.bytes) < options_.minUploadBytesPerSecond * age;
            if (o.cut || o.fd < 0 || !(late || slow)) continue;
            o.cut = true;
            Debug::LogWarning(std::string("relay: save endpoint connection cut: ") +
                              (late ? "past the request deadline" : "below the minimum upload rate"));
            shutdown(o.fd, SHUT_RDWR);
        }
        if (now - expiredAt >= 1.0) {
            expiredAt = now;
            Expire(WallNow());
        }
    }
}

// Needs mutex_ held once other threads run. It takes the save out of the byte counts and the
// index, but leaves the file to the caller. The min calls keep the unsigned counts from wrapping
// below zero.
void SaveEndpoint::Forget(std::map<std::string, Stored>::iterator it) {
    storedBytes_ -= std::min(storedBytes_, it->second.bytes);
    auto a = byAddress_.find(it->second.address);
    if (a != byAddress_.end()) {
        a->second -= std::min(a->second, it->second.bytes);
        if (a->second == 0) byAddress_.erase(a);
    }
    names_.erase(it);
}

void SaveEndpoint::Expire(double now) {
    for (auto it = names_.begin(); it != names_.end();) {
        // Forget erases the current entry, so the next one is found first.
        auto next = std::next(it);
        if (now - it->second.storedAt >= options_.saveLifetimeSeconds) {
            std::error_code ec;
            fs::remove(fs::path(options_.storageDir) / it->first, ec);
            Forget(it);
        }
        it = next;
    }
}

// The index is filled before the daemon and the watchdog exist, so that part needs no lock, and
// saves that expired while the server was down are deleted before the first request.
bool SaveEndpoint::Start(std::string* error) {
    std::error_code ec;
    fs::create_directories(options_.storageDir, ec);
    if (ec) {
        if (error) *error = "cannot create " + options_.storageDir + ": " + ec.message();
        return false;
    }
    // Saves kept from an earlier run belong to no address; their age is their file's.
    for (const auto& entry : fs::directory_iterator(options_.storageDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsDrawnName(name)) {
            std::error_code timeError;
            const auto written = entry.last_write_time(timeError);
            double at = WallNow();
            if (!timeError)
                at = std::chrono::duration<double>(
                         std::chrono::file_clock::to_sys(written).time_since_epoch())
                         .count();
            names_[name] = Stored{{}, std::size_t(entry.file_size()), at};
            storedBytes_ += entry.file_size();
        }
    }
    Expire(WallNow());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(options_.httpPort);
    if (inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) {
        if (error) *error = "bad address " + options_.address;
        return false;
    }
    // One polling thread runs all the request callbacks, so a long gzip check holds up other
    // connections. The options are untyped varargs: the numeric limits must be unsigned int and
    // MHD_OPTION_END must close the list. The per-address limit is at least 1 because 0 means no
    // limit to libmicrohttpd.
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, options_.httpPort, nullptr, nullptr,
                               reinterpret_cast<MHD_AccessHandlerCallback>(&SaveEndpoint::OnRequest), this,
                               MHD_OPTION_SOCK_ADDR, &addr, MHD_OPTION_NOTIFY_COMPLETED,
                               reinterpret_cast<MHD_RequestCompletedCallback>(&SaveEndpoint::OnDone), this,
                               MHD_OPTION_NOTIFY_CONNECTION,
                               reinterpret_cast<MHD_NotifyConnectionCallback>(&SaveEndpoint::OnConnection), this,
                               MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_CONNECTION_LIMIT, 64u,
                               MHD_OPTION_PER_IP_CONNECTION_LIMIT, std::max(1u, options_.uploadConnectionsPerAddress),
                               MHD_OPTION_END);
    if (!daemon_) {
        if (error) *error = "cannot listen for HTTP on port " + std::to_string(options_.httpPort);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.httpPort;
    // With port 0 the real port is known only once the daemon listens, so the default URL is built
    // here. Trailing slashes are then removed because kSavesPath brings its own.
    if (options_.publicUrl.empty()) options_.publicUrl = "http://" + options_.address + ":" + std::to_string(port_);
    while (!options_.publicUrl.empty() && options_.publicUrl.back() == '/') options_.publicUrl.pop_back();
    watchdog_ = std::thread([this] { Watch(); });
    return true;
}

// Returns an empty string for a valid file, otherwise the reason. The output goes to one 64 KiB
// buffer that is overwritten each round, so memory use does not grow with the inflated size.
std::string SaveEndpoint::CheckGzip(const std::string& body, std::size_t maxInflated) {
    if (body.size() < 18 || std::uint8_t(body[0]) != 0x1f || std::uint8_t(body[1]) != 0x8b || body[2] != 8)
        return "not a gzip file";
    z_stream z{};
    // Adding 16 makes zlib expect a gzip wrapper and check its CRC and length at the end.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "cannot inflate";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    std::vector<Bytef> out(64 * 1024);
    std::size_t total = 0;
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        r = inflate(&z, Z_NO_FLUSH);
        total += out.size() - z.avail_out;
        if (total > maxInflated) {
            inflateEnd(&z);
            return "save too large once inflated";
        }
        if (r == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    // Bytes after the first gzip member count as broken. So does a file cut short, which ends with
    // Z_BUF_ERROR instead of Z_STREAM_END.
    const bool whole = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? std::string() : "broken gzip data";
}

// Returns the new name, or an empty string with error set. The lock is held from the limit checks
// to the final counting, so expiry on the watchdog cannot change the totals in between.
std::string SaveEndpoint::Store(const std::string& body, const std::string& address, std::string* error) {
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    const std::string name = std::string(hex) + ".gz";
    std::lock_guard lock(mutex_);
    Expire(WallNow());
    if (storedBytes_ + body.size() > options_.maxStorageBytes) {
        *error = "storage is full";
        return {};
    }
    auto mine = byAddress_.find(address);
    // Reaching the limit exactly is allowed: by default eight saves of 16 MiB fill an address's
    // 128 MiB, and the next is refused until one expires.
    if ((mine == byAddress_.end() ? 0 : mine->second) + body.size() > options_.maxStorageBytesPerAddress) {
        *error = "this address has stored too much; older saves expire";
        return {};
    }
    const fs::path dir(options_.storageDir);
    // Written under a temporary name and then renamed, so a stop midway leaves no half file that
    // Start would index.
    const fs::path temp = dir / (name + ".part");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Flushed before the test, as a full disk may show only when the buffered bytes are
        // written.
        f.flush();
        if (!f) {
            *error = "could not store the file";
            std::error_code ec;
            fs::remove(temp, ec);
            return {};
        }
    }
    std::error_code ec;
    fs::rename(temp, dir / name, ec);
    if (ec) {
        *error = "could not store the file";
        return {};
    }
    names_[name] = Stored{address, body.size(), WallNow()};
    byAddress_[address] += body.size();
    storedBytes_ += body.size();
    return name;
}

// libmicrohttpd calls this several times per upload: first with no state, when the Upload is made;
// then for each piece of the body; last with size 0, when Finish answers. Other requests are
// answered on the first call.
int SaveEndpoint::OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                            const char* uploadData, std::size_t* uploadSize, void** state) {
    auto* owner = static_cast<SaveEndpoint*>(self);
    const std::string path = url ? url : "";
    const bool uploading = std::strcmp(method, "POST") == 0 && EndsWith(path, kUploadSuffix);
    {
        // Only an upload's body keeps a request under the rate check; any other is answered now.
        std::lock_guard lock(owner->mutex_);
        auto open = owner->open_.find(connection);
        if (open != owner->open_.end()) {
            open->second.bytes += *uploadSize;
            if (!uploading || (*state && *uploadSize == 0)) open->second.answering = true;
        }
    }
    if (std::strcmp(method, "GET") == 0) return owner->Serve(connection, path);
    if (!uploading) return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");

    auto* upload = static_cast<Upload*>(*state);
    if (!upload) {
        upload = new Upload;
        upload->owner = owner;
        upload->isUpload = true;
        upload->post = MHD_create_post_processor(
            connection, 64 * 1024,
            [](void* cls, MHD_ValueKind, const char* key, const char* filename, const char*, const char*,
               const char* data, std::uint64_t off, std::size_t size) -> MHD_Result {
                auto* u = static_cast<Upload*>(cls);
                if (!u->error.empty()) return MHD_YES;
                // A part arrives in pieces and offset 0 marks its first, so this counts parts
                // rather than pieces. A second part, or a field without a file name, sets the
                // error.
                if (off == 0) {
                    ++u->parts;
                    u->lastKey = key ? key : "";
                    if (u->parts > 1 || u->lastKey != "uploaded_file" || !filename)
                        u->error = "the form must hold one file part named uploaded_file";
                }
                if (u->error.empty() && size > 0) {
                    if (u->body.size() + size > u->owner->options_.maxUploadBytes) {
                        u->error = "file too large";
                    } else {
                        u->body.append(data, size);
                    }
                }
                return MHD_YES;
            },
            upload);
        *state = upload;
        if (!upload->post) {
            upload->error = "the upload must be multipart form data";
        }
        return MHD_YES;
    }
    // Setting the size to 0 reports all the bytes as taken; any left over would be offered again.
    if (*uploadSize > 0) {
        if (upload->post && upload->error.empty()) MHD_post_process(upload->post, uploadData, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    return owner->Finish(connection, *upload);
}

// Each step runs only while error is empty, so the first failure is the one reported and a refused
// body is not stored.
int SaveEndpoint::Finish(MHD_Connection* connection, Upload& upload) {
    if (upload.error.empty() && upload.parts == 0) upload.error = "the form must hold one file part named uploaded_file";
    if (upload.error.empty()) upload.error = CheckGzip(upload.body, options_.maxInflatedBytes);
    std::string name;
    if (upload.error.empty()) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        name = Store(upload.body, AddressOf(info ? info->client_addr : nullptr), &upload.error);
    }
    if (!upload.error.empty()) {
        Debug::LogWarning("relay: save upload refused: " + upload.error);
        return Answer(connection, "", upload.error);
    }
    return Answer(connection, options_.publicUrl + std::string(kSavesPath) + name, "");
}

int SaveEndpoint::Serve(MHD_Connection* connection, const std::string& url) {
    if (url.rfind(kSavesPath, 0) != 0) return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");
    const std::string name = url.substr(kSavesPath.size());
    {
        std::lock_guard lock(mutex_);
        Expire(WallNow());
        if (!IsDrawnName(name) || !names_.contains(name))
            return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");
    }
    // Read without the lock, so a slow disk does not block the watchdog. If the save expires in
    // between, opening fails and the answer is 404.
    std::ifstream f(fs::path(options_.storageDir) / name, std::ios::binary);
    std::ostringstream data;
    data << f.rdbuf();
    if (!f) return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");
    return Respond(connection, MHD_HTTP_OK, data.str(), "application/octet-stream");
}

// Runs at the end of each request, cut ones included, which makes it the one place where an Upload
// is freed.
void SaveEndpoint::OnDone(void* self, MHD_Connection* connection, void** state, int) {
    {
        // A kept-alive connection starts its next request with the clocks of a new one.
        auto* owner = static_cast<SaveEndpoint*>(self);
        std::lock_guard lock(owner->mutex_);
        auto open = owner->open_.find(connection);
        if (open != owner->open_.end()) {
            open->second.startedAt = SteadyNow();
            open->second.bytes = 0;
            open->second.answering = false;
        }
    }
    auto* upload = static_cast<Upload*>(*state);
    if (!upload) return;
    // The processor holds a pointer to the upload, so it is destroyed first.
    if (upload->post) MHD_destroy_post_processor(upload->post);
    delete upload;
    *state = nullptr;
}
