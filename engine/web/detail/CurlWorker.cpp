/*
 * Runs HTTP transfers on one background thread around a curl multi handle. Submit checks a
 * request, gives it an id and queues a CurlJob; Run takes the queue, Start turns each job into an
 * easy handle, and the libcurl callbacks fill the job as data arrives. Finish or Abort then
 * detaches the handle, and results leave through callbacks_. mutex_ guards incoming_, cancels_,
 * stop_ and nextId_; active_ belongs to the worker thread until the destructor has joined it.
 */
#include "engine/web/detail/CurlWorker.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/platform/Application.h"

namespace detail {

// Everything one transfer needs, kept together because libcurl holds raw pointers to the job, its
// error buffer, its post body and its header list. It lives behind a unique_ptr, so moving it from
// queue to map keeps its address. Its easy handle must leave the multi handle before the job is
// destroyed.
struct CurlJob {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCompletion done;
    bool download = false;
    std::filesystem::path target;
    // Empty for a Send, which makes RemoveTemp skip the unlink.
    std::filesystem::path temp;
    // Null until the first accepted body bytes arrive, or until Finish creates an empty file.
    std::FILE* file = nullptr;
    std::shared_ptr<HttpCallbacks::Progress> progress;
    // Set by Run once the id is no longer live, and read by OnProgress to stop the transfer.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    // Owns the bytes behind CURLOPT_POSTFIELDS, which libcurl does not copy.
    std::string postBody;
    HttpResponse response;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::uint64_t lastPosted = 0;  // progress already handed to the main thread
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~CurlJob() {
        if (mime != nullptr) curl_mime_free(mime);
        if (headerList != nullptr) curl_slist_free_all(headerList);
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (file != nullptr) std::fclose(file);
    }
};

namespace {

// Global libcurl setup belongs to the process, so all workers share this flag.
std::once_flag gGlobalInit;

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string CheckRequest(const HttpRequest& r) {
    const auto scheme = r.url.substr(0, r.url.find(':'));
    if (scheme != "http" && scheme != "https") return "only http and https URLs are fetched";
    if (HasLineBreak(r.url)) return "the URL holds a line break";
    for (const auto& h : r.headers) {
        // A line break would end this header and start another one, and a colon in the name would
        // move the point where name and value split.
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos) {
            return "bad header \"" + h.name + "\"";
        }
    }
    if (HasLineBreak(r.contentType)) return "bad content type";
    return {};
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// libcurl hands over one header line per call, without a terminating null, hence the explicit
// length. Returning any other count than the one received would fail the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<CurlJob*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        job.response.headers.clear();  // a new response (after a redirect or 100 Continue)
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        job.response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    }
    return size * count;
}

// Stores body bytes in the file or in memory. Returning less than n makes libcurl stop with a
// general write error, so tooLarge and writeFailed record the real cause for Finish.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& job = *static_cast<CurlJob*>(user);
    const size_t n = size * count;
    if (job.download) {
        long status = 0;
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
        // Accepts and drops the bytes, so the transfer can end normally and Finish can report the
        // status.
        if (status >= 300) return n;  // an error page is not the file
        if (job.file == nullptr) {
            // The "x" mode refuses to open a file that already exists instead of overwriting it.
            job.file = std::fopen(job.temp.c_str(), "wbx");
            if (job.file == nullptr) {
                job.writeFailed = true;
                return 0;
            }
        }
        if (std::fwrite(data, 1, n, job.file) != n) {
            job.writeFailed = true;
            return 0;
        }
        return n;
    }
    // Tested before appending: with a limit of 10 and 8 bytes held, 2 more fit and 3 more stop the
    // transfer.
    if (job.response.body.size() + n > job.maxBody) {
        job.tooLarge = true;
        return 0;
    }
    job.response.body.append(data, n);
    return n;
}

// Called by libcurl during the transfer on the worker thread. It stores the newest counts in the
// shared Progress object, and a nonzero return ends the transfer.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto& job = *static_cast<CurlJob*>(user);
    if (job.cancelled->load()) return 1;  // aborts the transfer at once
    if (job.progress && dlNow > 0) {
        const auto now = static_cast<std::uint64_t>(dlNow);
        if (now != job.progress->received.load()) {
            job.progress->received = now;
            job.progress->total = static_cast<std::uint64_t>(dlTotal);
            // Posted by CurlWorker::Run after the perform call, not from inside libcurl.
        }
    }
    return 0;
}

// Joins escaped pairs: a = "x y" and b = "1" become "a=x%20y&b=1". After the first field, out
// holds at least "=", so the separator test works even for empty names.
std::string UrlEncodeFields(CURL* easy, const std::vector<HttpFormField>& fields) {
    std::string out;
    for (const auto& f : fields) {
        char* name = curl_easy_escape(easy, f.name.data(), static_cast<int>(f.name.size()));
        char* value = curl_easy_escape(easy, f.value.data(), static_cast<int>(f.value.size()));
        if (!out.empty()) out += '&';
        out += name != nullptr ? name : "";
        out += '=';
        out += value != nullptr ? value : "";
        curl_free(name);
        curl_free(value);
    }
    return out;
}

// Closes the file if open and deletes it by name. If no bytes were ever written, the unlink finds
// nothing and its result is ignored.
void RemoveTemp(CurlJob& job) {
    if (job.file != nullptr) {
        std::fclose(job.file);
        job.file = nullptr;
    }
    if (!job.temp.empty()) ::unlink(job.temp.c_str());
}

}  // namespace

CurlWorker::CurlWorker(CurlHttpOptions options)
    : options_(std::move(options)), callbacks_(std::make_shared<HttpCallbacks>()) {
    std::call_once(gGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (options_.userAgent.empty()) options_.userAgent = "BrickmorSandbox/" + Application::version();
    multi_ = curl_multi_init();
    // Started last, because Run uses the options, the callbacks and the multi handle at once.
    thread_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
    // Order matters: callbacks are silenced first, then the worker is told to stop and woken from
    // its poll. After the join this thread may touch active_ and detach the handles, which has to
    // happen before the jobs and the multi handle are freed.
    callbacks_->CancelAll();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Wake();
    thread_.join();
    for (auto& [id, job] : active_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), job->easy);
        RemoveTemp(*job);
    }
    active_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWorker::Wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

// Runs on the caller's thread and returns without waiting for the transfer. Ownership of the job
// passes to the worker through incoming_.
HttpRequestId CurlWorker::Submit(HttpRequest request, HttpCompletion done, bool download,
                                 std::filesystem::path target, HttpProgress progress) {
    auto job = std::make_unique<CurlJob>();
    {
        std::lock_guard lock(mutex_);
        job->id = nextId_++;
    }
    const HttpRequestId id = job->id;
    // Must precede queueing, since Run treats an id that is not live as cancelled.
    callbacks_->Register(id);

    if (const std::string why = CheckRequest(request); !why.empty()) {
        HttpResponse r;
        r.error = why;
        // A refusal is posted like any other result, so the caller has the id before done runs.
        callbacks_->PostCompletion(id, std::move(done), std::move(r));
        return id;
    }
    job->request = std::move(request);
    job->done = std::move(done);
    job->download = download;
    job->maxBody = options_.maxBodyBytes;
    if (download) {
        job->target = std::move(target);
        std::filesystem::path dir = job->target.parent_path();
        // A bare file name has an empty parent path, meaning the current directory.
        if (dir.empty()) dir = ".";
        // Placed beside the target so that the rename stays on one file system. Process id and
        // request id keep names apart: saves/a.bin in process 12 as request 3 uses
        // saves/.a.bin.part-12-3.
        job->temp = dir / ("." + job->target.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                           std::to_string(id));
        job->progress = std::make_shared<HttpCallbacks::Progress>();
        job->progress->callback = std::move(progress);
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
    }
    Wake();
    return id;
}

void CurlWorker::Cancel(HttpRequestId id) {
    // Silences the request right away; the transfer itself is stopped later, when Run picks up the
    // id.
    callbacks_->Cancel(id);
    {
        std::lock_guard lock(mutex_);
        cancels_.push_back(id);
    }
    Wake();
}

// Configures an easy handle from the request and adds it to the multi handle. Runs on the worker
// thread, which is the one driving multi_.
void CurlWorker::Start(std::unique_ptr<CurlJob> job) {
    CURL* easy = curl_easy_init();
    job->easy = easy;
    const HttpRequest& r = job->request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Lets Run get from a finished handle back to its job.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job.get());
    // Keeps libcurl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate matches the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    if (job->download) {
        // Below 1 byte per second for downloadStallSeconds counts as stalled. A download gets a
        // total time limit when its request sets one, so a large file may take long as long as it
        // moves.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.downloadStallSeconds);
        if (r.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, r.timeoutSeconds);
    } else {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, r.timeoutSeconds > 0 ? r.timeoutSeconds : options_.requestTimeoutSeconds);
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, job.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    // libcurl calls the progress function, and so notices cancelled, when this is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());

    curl_slist* headers = nullptr;
    for (const auto& h : r.headers) headers = curl_slist_append(headers, (h.name + ": " + h.value).c_str());
    if (r.method == HttpMethod::Post) {
        // Small servers do not answer "Expect: 100-continue"; waiting for it costs a second.
        headers = curl_slist_append(headers, "Expect:");
        switch (r.bodyKind) {
            case HttpBodyKind::None:
            case HttpBodyKind::Raw:
                job->postBody = r.body;
                if (!r.contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
                // The explicit size lets the body contain null bytes.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postBody.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->postBody.data());
                break;
            case HttpBodyKind::Form:
                job->postBody = UrlEncodeFields(easy, r.fields);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postBody.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->postBody.data());
                break;
            case HttpBodyKind::Multipart: {
                // libcurl writes the multipart content type with its boundary, so the request's
                // contentType is not used here.
                job->mime = curl_mime_init(easy);
                for (const auto& f : r.fields) {
                    curl_mimepart* part = curl_mime_addpart(job->mime);
                    curl_mime_name(part, f.name.c_str());
                    curl_mime_data(part, f.value.data(), f.value.size());
                }
                for (const auto& file : r.files) {
                    curl_mimepart* part = curl_mime_addpart(job->mime);
                    curl_mime_name(part, file.fieldName.c_str());
                    curl_mime_filename(part, file.fileName.c_str());
                    curl_mime_type(part, file.contentType.c_str());
                    curl_mime_data(part, file.data.data(), file.data.size());
                }
                curl_easy_setopt(easy, CURLOPT_MIMEPOST, job->mime);
                break;
            }
        }
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // Kept in the job because libcurl reads the list during the transfer without copying it.
    job->headerList = headers;
    if (headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // Copied before the move leaves job empty.
    const HttpRequestId id = job->id;
    active_[id] = std::move(job);
}

// Detaches the transfer and deletes its partial file without posting anything. The caller still
// has to erase the job from active_.
void CurlWorker::Abort(CurlJob& job) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
    RemoveTemp(job);
}

// Turns a finished transfer into a response and posts it. A download is moved into place here,
// before its completion is posted.
void CurlWorker::Finish(CurlJob& job, int curlCode) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
    HttpResponse& out = job.response;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &out.status);
    const auto code = static_cast<CURLcode>(curlCode);
    // The two flags come first because libcurl reports both cases as the same write error.
    if (job.tooLarge) {
        out.error = "the response is larger than " + std::to_string(job.maxBody) + " bytes";
    } else if (job.writeFailed) {
        out.error = "cannot write " + job.temp.string();
    } else if (code != CURLE_OK) {
        out.error = job.errorBuffer[0] != '\0' ? std::string(job.errorBuffer) : curl_easy_strerror(code);
    }
    if (job.download) {
        out.body.clear();
        // For a download a 404 becomes the error "HTTP 404"; for a Send the error stays empty and
        // the status tells.
        if (out.error.empty() && (out.status < 200 || out.status >= 300)) out.error = "HTTP " + std::to_string(out.status);
        if (out.error.empty()) {
            if (job.file == nullptr) job.file = std::fopen(job.temp.c_str(), "wbx");  // an empty body is a file too
            // Data is flushed and synced before the rename, so the target name is not given to a
            // file whose contents failed to reach the disk.
            const bool flushed = job.file != nullptr && std::fflush(job.file) == 0 && ::fsync(fileno(job.file)) == 0;
            const bool closed = job.file != nullptr && std::fclose(job.file) == 0;
            // The file is closed by now; null keeps RemoveTemp and the destructor from closing it
            // again.
            job.file = nullptr;
            if (!flushed || !closed || std::rename(job.temp.c_str(), job.target.c_str()) != 0) {
                out.error = "cannot write " + job.target.string();
            }
        }
        if (!out.error.empty()) RemoveTemp(job);
        // Posted ahead of the completion, so the last byte counts are handed over first.
        if (job.progress) callbacks_->PostProgress(job.id, job.progress);
    }
    callbacks_->PostCompletion(job.id, std::move(job.done), std::move(out));
}

// The worker loop. Each pass takes new work, applies cancellations, lets libcurl move data,
// handles finished transfers, posts progress and then waits.
void CurlWorker::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::deque<std::unique_ptr<CurlJob>> incoming;
        std::vector<HttpRequestId> cancels;
        {
            // Both lists are swapped under one lock and handled outside it, so Submit and Cancel
            // do not wait for network work.
            std::lock_guard lock(mutex_);
            if (stop_) return;
            incoming.swap(incoming_);
            cancels.swap(cancels_);
        }
        for (auto& job : incoming) {
            // Submitted and cancelled within one pass: the job is dropped before it starts.
            if (std::find(cancels.begin(), cancels.end(), job->id) != cancels.end()) continue;
            Start(std::move(job));
        }
        for (const HttpRequestId id : cancels) {
            const auto it = active_.find(id);
            // The request may have finished already or never have started.
            if (it == active_.end()) continue;
            Abort(*it->second);
            active_.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CurlJob* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            if (raw == nullptr) continue;
            // Id and result are copied out because msg becomes invalid once the handle is removed
            // from the multi handle.
            const HttpRequestId id = raw->id;
            const CURLcode result = msg->data.result;
            // A request cancelled after this pass took its list can still finish here; its result
            // is discarded.
            if (!callbacks_->IsLive(id)) {
                Abort(*raw);
            } else {
                Finish(*raw, result);
            }
            // Destroys the job and its easy handle, which Abort or Finish has detached by now.
            active_.erase(id);
        }
        for (auto& [id, job] : active_) {
            if (!callbacks_->IsLive(id)) job->cancelled->store(true);
            // One perform call may update the counts many times; at most one report per job and
            // pass goes out, when received has changed.
            if (job->progress && job->progress->received.load() != job->lastPosted) {
                job->lastPosted = job->progress->received.load();
                callbacks_->PostProgress(id, job->progress);
            }
        }
        // Sleeps until there is socket activity, a Wake call or 100 ms have passed.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
}

}  // namespace detail
