/*
 * Runs HTTP transfers through libcurl's multi interface on one worker thread per transport. A
 * request with an accepted scheme becomes a heap-allocated Job, queued under the mutex, and the
 * worker is woken. Run takes the queue, Prepare sets up the curl handles, On_Body gathers the
 * bytes, and Finish builds the response, frees the job and calls done on the worker thread. The
 * multi handle belongs to the worker, apart from wake-ups, until the destructor has joined it.
 */
#include "engine/http_curl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {

// Must stay at one address until Drop, because curl keeps pointers to the job, its error buffer,
// header list and request body.
struct Job {
    HttpRequest request;
    HttpDone done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> body;
    size_t maxBody = 0;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {0};
};

void Global_Init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Scheme_Of(const std::string& url) {
    const size_t end = url.find("://");
    if (end == std::string::npos) return {};
    std::string s = url.substr(0, end);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

size_t On_Body(char* data, size_t size, size_t count, void* user) {
    Job* job = static_cast<Job*>(user);
    const size_t n = size * count;
    // With a limit of 10 and 8 bytes held, 2 more fit but 3 are refused whole; tooBig lets Finish
    // tell this abort from other write errors.
    if (job->body.size() + n > job->maxBody) {
        job->tooBig = true;
        return 0;  // curl stops the transfer
    }
    job->body.insert(job->body.end(), data, data + n);
    return n;
}

HttpResponse Failure(const HttpRequest& req, const std::string& error) {
    HttpResponse r;
    r.tag = req.tag;
    r.error = error;
    return r;
}

}  // namespace

struct CurlHttpTransport::State {
    Options options;
    CURLM* multi = nullptr;
    std::mutex m;
    std::vector<Job*> incoming;
    bool stop = false;
    std::thread thread;

    void Run();
    bool Prepare(Job* job, std::string& error);
    void Finish(Job* job, CURLcode result);
    // The handle leaves the multi before its cleanup, and the headers go last because the handle
    // refers to them. A job still in the queue has null for both.
    void Drop(Job* job) {
        if (job->easy) {
            curl_multi_remove_handle(multi, job->easy);
            curl_easy_cleanup(job->easy);
        }
        curl_slist_free_all(job->headers);
        delete job;
    }
};

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(Options()) {}

CurlHttpTransport::CurlHttpTransport(const Options& options) : state_(std::make_unique<State>()) {
    Global_Init();
    state_->options = options;
    state_->multi = curl_multi_init();
    // The thread starts last, once options and multi are set; its raw pointer stays valid because
    // the destructor joins it.
    State* s = state_.get();
    state_->thread = std::thread([s] { s->Run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->stop = true;
    }
    curl_multi_wakeup(state_->multi);
    state_->thread.join();
    for (Job* job : state_->incoming) state_->Drop(job);
    curl_multi_cleanup(state_->multi);
}

void CurlHttpTransport::start(const HttpRequest& req, HttpDone done) {
    const std::string scheme = Scheme_Of(req.url);
    if (scheme != "http" && scheme != "https") {
        done(Failure(req, "unsupported scheme"));
        return;
    }
    Job* job = new Job;
    job->request = req;
    job->done = std::move(done);
    job->maxBody = state_->options.maxBodyBytes;
    {
        std::lock_guard<std::mutex> lock(state_->m);
        state_->incoming.push_back(job);
    }
    // A wake-up sent while the worker is not polling makes its next poll return at once, so a job
    // queued just after the swap is not left waiting.
    curl_multi_wakeup(state_->multi);
}

bool CurlHttpTransport::State::Prepare(Job* job, std::string& error) {
    CURL* e = curl_easy_init();
    if (!e) {
        error = "no curl handle";
        return false;
    }
    job->easy = e;
    const HttpRequest& r = job->request;
    float seconds = r.timeoutSeconds;
    // Zero, negative and NaN times get the maximum; the negated test is what catches NaN.
    if (!(seconds > 0) || seconds > options.maxTimeoutSeconds) seconds = options.maxTimeoutSeconds;
    // 0.0004 seconds would truncate to 0, which does not mean a short limit to curl, so 1 ms is
    // the least.
    const long ms = std::max(1L, static_cast<long>(seconds * 1000));
    const std::string scheme = Scheme_Of(r.url);

    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
#if LIBCURL_VERSION_NUM >= 0x075500
    // Redirects are held to the request's own scheme, so one from https to http, or the other way,
    // fails.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
#else
    const long proto = scheme == "https" ? CURLPROTO_HTTPS : CURLPROTO_HTTP;
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, proto);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, proto);
#endif
    // curl reads a limit of -1 as unlimited; following is off for zero or less, so a negative
    // setting follows none.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, On_Body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job);
    if (r.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // curl does not copy this data, so it must live in the job; the explicit size lets the
        // body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    for (const std::string& h : r.headers) job->headers = curl_slist_append(job->headers, h.c_str());
    if (job->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        error = "cannot start the request";
        return false;
    }
    return true;
}

void CurlHttpTransport::State::Finish(Job* job, CURLcode result) {
    HttpResponse r;
    r.tag = job->request.tag;
    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &code);
        r.exists = true;
        r.status = code;
        r.succeeded = code >= 200 && code < 300;
        r.body = std::move(job->body);
    } else if (job->tooBig || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body too large";
    } else {
        r.error = job->error[0] ? job->error : curl_easy_strerror(result);
    }
    // Taken out first because Drop deletes the job; done then runs with the handle already freed.
    HttpDone done = std::move(job->done);
    Drop(job);
    done(std::move(r));
}

void CurlHttpTransport::State::Run() {
    std::vector<Job*> active;
    for (;;) {
        std::vector<Job*> fresh;
        {
            // Held just for the swap, so callbacks run below can call start without deadlock.
            std::lock_guard<std::mutex> lock(m);
            if (stop) break;
            fresh.swap(incoming);
        }
        for (Job* job : fresh) {
            std::string error;
            if (Prepare(job, error)) {
                active.push_back(job);
            } else {
                HttpDone done = std::move(job->done);
                HttpResponse r = Failure(job->request, error);
                Drop(job);
                done(std::move(r));
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
            // Copied now because Finish removes the handle from the multi, which invalidates msg.
            const CURLcode result = msg->data.result;
            active.erase(std::remove(active.begin(), active.end(), job), active.end());
            Finish(job, result);
        }
        // Sleeps for at most a second, less when a socket is ready or a wake-up comes.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Finished jobs have left active by now, so none is freed twice; the handles must go before
    // the destructor cleans up the multi.
    for (Job* job : active) Drop(job);
}

}  // namespace eng
