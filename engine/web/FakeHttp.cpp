/*
 * Answers requests from a table keyed by method and URL, without using the network. Send and
 * Download take the same path: draw an id, look up the answer, record the request, register the
 * id, then post the result through the shared HttpCallbacks. Download also posts one progress
 * report and writes the body to disk.
 */
#include "engine/web/FakeHttp.h"

#include "engine/platform/Files.h"
#include "engine/web/detail/HttpCallbacks.h"

FakeHttp::FakeHttp() : callbacks_(std::make_shared<detail::HttpCallbacks>()) { defaultResponse_.status = 404; }

FakeHttp::~FakeHttp() { callbacks_->CancelAll(); }

void FakeHttp::SetResponse(HttpMethod method, const std::string& url, HttpResponse response) {
    responses_[{method, url}] = std::move(response);
}

void FakeHttp::SetDefaultResponse(HttpResponse response) { defaultResponse_ = std::move(response); }

HttpResponse FakeHttp::Lookup(const HttpRequest& request) const {
    const auto it = responses_.find({request.method, request.url});
    return it == responses_.end() ? defaultResponse_ : it->second;
}

HttpRequestId FakeHttp::Send(HttpRequest request, HttpCompletion done) {
    const HttpRequestId id = nextId_++;
    // Looked up first, because the next line moves the request into the record.
    HttpResponse response = Lookup(request);
    requests_.push_back({id, std::move(request), {}});
    callbacks_->Register(id);
    callbacks_->PostCompletion(id, std::move(done), std::move(response));
    return id;
}

HttpRequestId FakeHttp::Download(HttpRequest request, std::filesystem::path target, HttpProgress progress,
                                 HttpCompletion done) {
    const HttpRequestId id = nextId_++;
    HttpResponse response = Lookup(request);
    requests_.push_back({id, std::move(request), target});
    callbacks_->Register(id);
    const std::string body = std::move(response.body);
    // A download's response carries no body, and a moved-from string has no guaranteed content.
    response.body.clear();
    if (response.ok()) {
        auto p = std::make_shared<detail::HttpCallbacks::Progress>();
        p->callback = std::move(progress);
        // The one report shows a finished transfer: a body of 5 bytes gives 5 of 5.
        p->received = body.size();
        p->total = body.size();
        callbacks_->PostProgress(id, p);
        // Written when the completion runs, so a cancelled download leaves no file.
        auto callbacks = callbacks_;
        HttpCompletion write = [target, body, done = std::move(done)](const HttpResponse& r) {
            // A failed write keeps the 2xx status, but the error text makes ok() false.
            HttpResponse out = r;
            std::string error;
            if (!Files::WriteAtomic(target, std::string_view(body), &error)) out.error = error;
            if (done) done(out);
        };
        callbacks_->PostCompletion(id, std::move(write), std::move(response));
    } else {
        // A download treats a refused status as an error, so the default answer becomes "HTTP
        // 404"; Send leaves error empty for it. An error set in the canned response is kept.
        if (response.error.empty()) response.error = "HTTP " + std::to_string(response.status);
        callbacks_->PostCompletion(id, std::move(done), std::move(response));
    }
    return id;
}

void FakeHttp::Cancel(HttpRequestId id) { callbacks_->Cancel(id); }
