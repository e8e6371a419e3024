/*
 * Runs a small scripted HTTP server on the loopback address, with one thread accepting connections
 * and one more per connection. Serve reads a request, records it, asks the handler for a reply and
 * closes the connection. The stop flag ends the waiting loops, which poll with short timeouts, and
 * a mutex guards the request list and the open descriptors shared between threads.
 */
#include "support/Loopback_Server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace test {

namespace {

// Checked before a read, so the head may exceed this by up to one read buffer.
const size_t kMaxHead = 64 * 1024;
const size_t kMaxBody = 8 * 1024 * 1024;

// Reads more bytes, waiting at most 100 ms at a time; false when the peer closed or we stop.
bool Read_More(int fd, std::string& into, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0) return false;
        // A timeout goes round again to look at the stop flag, so an idle connection can't hold up
        // shutdown for long.
        if (ready == 0) continue;
        char buf[16384];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        into.append(buf, static_cast<size_t>(n));
        return true;
    }
    return false;
}

void Send_All(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that could end the test process.
        const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (a capped body)
        off += static_cast<size_t>(n);
    }
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

Loopback_Server::Loopback_Server(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads the choice back after bind.
    addr.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0) {
        std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    accept_ = std::thread([this] { Accept_Loop(); });
}

Loopback_Server::~Loopback_Server() {
    // The order matters: once the accept thread is joined, no connection or thread can be added.
    // Shutdown then wakes threads blocked on a socket, and the lock is released before joining
    // them because Serve needs it to finish.
    stop_ = true;
    accept_.join();
    ::close(listen_fd_);
    {
        std::lock_guard<std::mutex> lock(m_);
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& t : threads_) t.join();
}

std::string Loopback_Server::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<Loopback_Server::Request> Loopback_Server::Requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
}

void Loopback_Server::Accept_Loop() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_);
        // Listed before its thread starts, so Serve finds the entry when it removes it.
        open_fds_.push_back(fd);
        threads_.emplace_back([this, fd] { Serve(fd); });
    }
}

void Loopback_Server::Serve(int fd) {
    std::string data;
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        // Giving up here leaves headEnd at npos: nothing is recorded, the handler isn't called and
        // the connection closes without a reply.
        if (data.size() > kMaxHead || !Read_More(fd, data, stop_)) break;
    }
    Request req;
    if (headEnd != std::string::npos) {
        const std::string head = data.substr(0, headEnd);
        size_t pos = head.find("\r\n");
        const std::string first = head.substr(0, pos);
        // First and last space: "GET /a?b=1 HTTP/1.1" gives method GET and target /a?b=1.
        const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        if (sp1 != std::string::npos && sp2 > sp1) {
            req.method = first.substr(0, sp1);
            req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        size_t length = 0;
        // pos stands on the line break before a header, so the text starts at pos + 2; the last
        // header has no break after it and ends the loop.
        while (pos != std::string::npos && pos < head.size()) {
            const size_t next = head.find("\r\n", pos + 2);
            const std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
            req.headers.push_back(line);
            if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0) length = std::strtoul(line.c_str() + 15, nullptr, 10);
            pos = next;
        }
        length = std::min(length, kMaxBody);
        // Body bytes may already have arrived along with the head.
        std::string rest = data.substr(headEnd + 4);
        while (rest.size() < length && Read_More(fd, rest, stop_)) {}
        req.body = rest.substr(0, length);
        {
            std::lock_guard<std::mutex> lock(m_);
            requests_.push_back(req);
        }
        // Called without the lock, so a handler may call Requests() and will find its own request
        // there. Handlers for different connections can run at the same time.
        const Reply reply = handler_(req);
        if (reply.never) {
            while (!stop_) {
                std::string ignored;
                if (!Read_More(fd, ignored, stop_)) break;
            }
        } else {
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
            for (const std::string& h : reply.headers) out += h + "\r\n";
            out += "\r\n";
            out += reply.body;
            Send_All(fd, out);
        }
    }
    // Removing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that has already been closed.
    std::lock_guard<std::mutex> lock(m_);
    open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
    ::close(fd);
}

}  // namespace test
