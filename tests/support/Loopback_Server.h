// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the real HTTP client: every connection gets
// one scripted reply (or none at all, until the server stops), then the connection closes.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class Loopback_Server {
public:
    struct Request {
        std::string method, target, body;  // target: path and query as sent
        std::vector<std::string> headers;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // "Name: value"
        bool never = false;                // hold the connection open and answer nothing
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit Loopback_Server(Handler handler);
    ~Loopback_Server();  // closes every connection and joins every thread

    int Port() const { return port_; }
    std::string Base() const;  // "http://127.0.0.1:<port>"
    std::vector<Request> Requests() const;

private:
    void Accept_Loop();
    void Serve(int fd);

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex m_;
    std::vector<Request> requests_;
    std::vector<int> open_fds_;
    std::vector<std::thread> threads_;
    std::thread accept_;
};

}  // namespace test
