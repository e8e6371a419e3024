// HTTP requests. Transports run the network part wherever they like; completions always
// reach the caller on the main thread, through the runtime's queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    std::string tag;
    float timeoutSeconds = 10;
};

struct HttpResponse {
    bool exists = false;     // false when no answer came at all (no connection, time-out)
    bool succeeded = false;  // transport-level success
    long status = 0;
    std::vector<uint8_t> body;
    std::string tag;
    std::string error;
};

using HttpDone = std::function<void(HttpResponse)>;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Start the request; `done` may be called on any thread, exactly once.
    virtual void start(const HttpRequest& req, HttpDone done) = 0;
};

// Answers every request at once with "no response" (a machine with no network).
class OfflineHttpTransport : public HttpTransport {
public:
    void start(const HttpRequest& req, HttpDone done) override;
};

// Holds requests until the test answers them.
class FakeHttpTransport : public HttpTransport {
public:
    struct Pending {
        HttpRequest request;
        HttpDone done;
    };
    void start(const HttpRequest& req, HttpDone done) override;
    std::vector<HttpRequest> requests() const;  // every request seen, in order
    size_t pendingCount() const;
    // Answers the oldest pending request whose URL contains `urlPart` (any when empty).
    bool reply(const std::string& urlPart, long status, const std::string& body);
    bool fail(const std::string& urlPart, const std::string& error = "timed out");

private:
    bool finish(const std::string& urlPart, HttpResponse r);
    mutable std::mutex m_;
    std::vector<HttpRequest> seen_;
    std::vector<Pending> pending_;
};

class Http {
public:
    Http();
    ~Http();
    void setTransport(std::unique_ptr<HttpTransport> t);
    HttpTransport& transport();
    // onMain runs on the main thread at a frame start, once.
    void send(const HttpRequest& req, std::function<void(const HttpResponse&)> onMain);

private:
    std::unique_ptr<HttpTransport> transport_;
};

}  // namespace eng
