/*
 * Passes requests to an exchangeable transport and posts the answers to the runtime's main-thread
 * queue. Http begins with a transport that answers offline, and setTransport swaps it. The fake
 * transport records requests and parks them until reply or fail completes one through finish, with
 * a mutex guarding both lists.
 */
#include "engine/http.h"

#include "engine/runtime.h"

namespace eng {

// Calls done before returning, on the caller's thread.
void OfflineHttpTransport::start(const HttpRequest& req, HttpDone done) {
    HttpResponse r;
    r.tag = req.tag;
    r.error = "offline";
    done(std::move(r));
}

void FakeHttpTransport::start(const HttpRequest& req, HttpDone done) {
    std::lock_guard<std::mutex> lock(m_);
    seen_.push_back(req);
    pending_.push_back({req, std::move(done)});
}

std::vector<HttpRequest> FakeHttpTransport::requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return seen_;
}

size_t FakeHttpTransport::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_);
    return pending_.size();
}

bool FakeHttpTransport::finish(const std::string& urlPart, HttpResponse r) {
    Pending p;
    {
        std::lock_guard<std::mutex> lock(m_);
        auto it = pending_.begin();
        for (; it != pending_.end(); ++it) {
            if (urlPart.empty() || it->request.url.find(urlPart) != std::string::npos) break;
        }
        if (it == pending_.end()) return false;
        p = std::move(*it);
        pending_.erase(it);
    }
    // The lock is released by now, so done can start another request on this transport without
    // deadlock.
    r.tag = p.request.tag;
    p.done(std::move(r));
    return true;
}

bool FakeHttpTransport::reply(const std::string& urlPart, long status, const std::string& body) {
    HttpResponse r;
    r.exists = true;
    // A 404 is still an answer: exists is true, succeeded false.
    r.succeeded = status >= 200 && status < 300;
    r.status = status;
    r.body.assign(body.begin(), body.end());
    return finish(urlPart, std::move(r));
}

bool FakeHttpTransport::fail(const std::string& urlPart, const std::string& error) {
    HttpResponse r;
    r.error = error;
    return finish(urlPart, std::move(r));
}

Http::Http() : transport_(std::make_unique<OfflineHttpTransport>()) {}
Http::~Http() = default;

void Http::setTransport(std::unique_ptr<HttpTransport> t) {
    // Null brings back the offline transport, so transport_ is never left null.
    transport_ = t ? std::move(t) : std::make_unique<OfflineHttpTransport>();
}

HttpTransport& Http::transport() { return *transport_; }

void Http::send(const HttpRequest& req, std::function<void(const HttpResponse&)> onMain) {
    transport_->start(req, [onMain = std::move(onMain)](HttpResponse r) {
        // The transport may call this on any thread, so it does no more than post; onMain may be
        // empty.
        Runtime::get().postToMain([onMain, r = std::move(r)]() {
            if (onMain) onMain(r);
        });
    });
}

}  // namespace eng
