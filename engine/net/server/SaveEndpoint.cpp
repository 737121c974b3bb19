#include "engine/net/server/SaveEndpoint.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <zlib.h>

#include "engine/platform/Debug.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUploadSuffix = "/onlineplay/upload.php";
constexpr std::string_view kSavesPath = "/onlineplay/saves/";

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// 32 lowercase hex digits and ".gz": the only names this endpoint writes or serves.
bool IsDrawnName(std::string_view name) {
    if (name.size() != 35 || !EndsWith(name, ".gz")) return false;
    for (std::size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

MHD_Result Respond(MHD_Connection* connection, unsigned status, const std::string& body, const char* type) {
    MHD_Response* response =
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, "Content-Type", type);
    const MHD_Result r = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return r;
}

MHD_Result Answer(MHD_Connection* connection, const std::string& url, const std::string& error) {
    const nlohmann::json j{{"url", url}, {"error", error}};
    return Respond(connection, MHD_HTTP_OK, j.dump(), "application/json");
}

}  // namespace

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

void SaveEndpoint::Stop() {
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

bool SaveEndpoint::Start(std::string* error) {
    std::error_code ec;
    fs::create_directories(options_.storageDir, ec);
    if (ec) {
        if (error) *error = "cannot create " + options_.storageDir + ": " + ec.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(options_.storageDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsDrawnName(name)) {
            names_.insert(name);
            storedBytes_ += entry.file_size();
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(options_.httpPort);
    if (inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) {
        if (error) *error = "bad address " + options_.address;
        return false;
    }
    daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, options_.httpPort, nullptr, nullptr,
                               reinterpret_cast<MHD_AccessHandlerCallback>(&SaveEndpoint::OnRequest), this,
                               MHD_OPTION_SOCK_ADDR, &addr, MHD_OPTION_NOTIFY_COMPLETED,
                               reinterpret_cast<MHD_RequestCompletedCallback>(&SaveEndpoint::OnDone), this,
                               MHD_OPTION_CONNECTION_TIMEOUT, 30u, MHD_OPTION_CONNECTION_LIMIT, 64u, MHD_OPTION_END);
    if (!daemon_) {
        if (error) *error = "cannot listen for HTTP on port " + std::to_string(options_.httpPort);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info ? info->port : options_.httpPort;
    if (options_.publicUrl.empty()) options_.publicUrl = "http://" + options_.address + ":" + std::to_string(port_);
    while (!options_.publicUrl.empty() && options_.publicUrl.back() == '/') options_.publicUrl.pop_back();
    return true;
}

std::string SaveEndpoint::CheckGzip(const std::string& body, std::size_t maxInflated) {
    if (body.size() < 18 || std::uint8_t(body[0]) != 0x1f || std::uint8_t(body[1]) != 0x8b || body[2] != 8)
        return "not a gzip file";
    z_stream z{};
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
    const bool whole = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? std::string() : "broken gzip data";
}

std::string SaveEndpoint::Store(const std::string& body, std::string* error) {
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    char hex[33];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    const std::string name = std::string(hex) + ".gz";
    std::lock_guard lock(mutex_);
    if (storedBytes_ + body.size() > options_.maxStorageBytes) {
        *error = "storage is full";
        return {};
    }
    const fs::path dir(options_.storageDir);
    const fs::path temp = dir / (name + ".part");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(body.data(), static_cast<std::streamsize>(body.size()));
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
    names_.insert(name);
    storedBytes_ += body.size();
    return name;
}

int SaveEndpoint::OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                            const char* uploadData, std::size_t* uploadSize, void** state) {
    auto* owner = static_cast<SaveEndpoint*>(self);
    const std::string path = url ? url : "";
    if (std::strcmp(method, "GET") == 0) return owner->Serve(connection, path);
    if (std::strcmp(method, "POST") != 0 || !EndsWith(path, kUploadSuffix))
        return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");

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
    if (*uploadSize > 0) {
        if (upload->post && upload->error.empty()) MHD_post_process(upload->post, uploadData, *uploadSize);
        *uploadSize = 0;
        return MHD_YES;
    }
    return owner->Finish(connection, *upload);
}

int SaveEndpoint::Finish(MHD_Connection* connection, Upload& upload) {
    if (upload.error.empty() && upload.parts == 0) upload.error = "the form must hold one file part named uploaded_file";
    if (upload.error.empty()) upload.error = CheckGzip(upload.body, options_.maxInflatedBytes);
    std::string name;
    if (upload.error.empty()) name = Store(upload.body, &upload.error);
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
        if (!IsDrawnName(name) || !names_.contains(name))
            return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");
    }
    std::ifstream f(fs::path(options_.storageDir) / name, std::ios::binary);
    std::ostringstream data;
    data << f.rdbuf();
    if (!f) return Respond(connection, MHD_HTTP_NOT_FOUND, "not found", "text/plain");
    return Respond(connection, MHD_HTTP_OK, data.str(), "application/octet-stream");
}

void SaveEndpoint::OnDone(void*, MHD_Connection*, void** state, int) {
    auto* upload = static_cast<Upload*>(*state);
    if (!upload) return;
    if (upload->post) MHD_destroy_post_processor(upload->post);
    delete upload;
    *state = nullptr;
}
