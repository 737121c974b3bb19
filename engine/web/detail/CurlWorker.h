#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/CurlHttpOptions.h"
#include "engine/web/IHttp.h"
#include "engine/web/detail/HttpCallbacks.h"

namespace detail {

struct CurlJob;

// The worker thread behind CurlHttp: owns the curl multi handle and every easy handle.
class CurlWorker {
public:
    explicit CurlWorker(CurlHttpOptions options);
    ~CurlWorker();

    HttpRequestId Submit(HttpRequest request, HttpCompletion done, bool download, std::filesystem::path target,
                         HttpProgress progress);
    void Cancel(HttpRequestId id);

private:
    void Run();
    void Start(std::unique_ptr<CurlJob> job);
    void Finish(CurlJob& job, int curlCode);
    void Abort(CurlJob& job);  // cancelled: clean up, call nothing back
    void Wake();

    CurlHttpOptions options_;
    std::shared_ptr<HttpCallbacks> callbacks_;
    void* multi_ = nullptr;  // CURLM*

    std::mutex mutex_;
    std::deque<std::unique_ptr<CurlJob>> incoming_;
    std::vector<HttpRequestId> cancels_;
    bool stop_ = false;
    HttpRequestId nextId_ = 1;

    std::unordered_map<HttpRequestId, std::unique_ptr<CurlJob>> active_;  // worker thread only
    std::thread thread_;
};

}  // namespace detail
