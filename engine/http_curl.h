// The real HTTP transport: libcurl on one background thread. Completions are handed back from
// that thread; Http::send then runs them on the main thread.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/http.h"

namespace eng {

class CurlHttpTransport : public HttpTransport {
public:
    struct Options {
        size_t maxBodyBytes = 4 * 1024 * 1024;  // a longer reply fails as "body too large"
        float maxTimeoutSeconds = 30;           // caps every request's own time-out
        long maxRedirects = 3;                  // followed only within the request's scheme
    };

    CurlHttpTransport();
    explicit CurlHttpTransport(const Options& options);
    // Stops the thread. Requests still running are abandoned: their completions never run.
    ~CurlHttpTransport() override;

    // Only http and https URLs are sent; anything else fails at once.
    void start(const HttpRequest& req, HttpDone done) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
