/*
 * Passes each client call straight to a CurlWorker, which owns the thread and the transfers. Send
 * and Download share Submit: the boolean selects a download, and Send leaves target and progress
 * empty.
 */
#include "engine/web/CurlHttp.h"

#include "engine/web/detail/CurlWorker.h"

CurlHttp::CurlHttp(CurlHttpOptions options) : worker_(std::make_unique<detail::CurlWorker>(std::move(options))) {}

// Defined here because deleting the worker needs the complete CurlWorker type.
CurlHttp::~CurlHttp() = default;

HttpRequestId CurlHttp::Send(HttpRequest request, HttpCompletion done) {
    return worker_->Submit(std::move(request), std::move(done), false, {}, nullptr);
}

HttpRequestId CurlHttp::Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                                 HttpCompletion done) {
    return worker_->Submit(std::move(request), std::move(done), true, std::move(target), std::move(progress));
}

void CurlHttp::Cancel(HttpRequestId id) { worker_->Cancel(id); }
