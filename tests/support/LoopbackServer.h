/*
 * Gives tests a real HTTP endpoint on this machine without a fixed port. The constructor binds,
 * listens and learns its port before it starts the thread, which then serves one connection at a
 * time: it reads the request head, passes the path to the handler and sends back the text. The
 * handler runs on that thread, so whatever it shares with the test needs its own synchronisation.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test {
// A loopback address whose port nobody listens on at the moment of asking (bound, read and let go again).
inline sockaddr_in FreeLoopbackAddress() {
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to pick a free one. getsockname then writes the choice back
    // in network byte order, so the address can be passed to connect as it is.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(probe);
    return a;
}

// A one-thread HTTP server on 127.0.0.1 with an ephemeral port. The handler returns the raw response for
// a path, or an empty text to hold the connection open without answering (until the server stops).
class LoopbackServer {
public:
    using Handler = std::function<std::string(const std::string& path)>;
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure no thread starts and port() stays 0; the destructor copes with that, as it
        // joins only a joinable thread.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag lets the loop end, and the join must come before the held
        // sockets are closed, because the thread may still be adding to that list.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int h : held_) ::close(h);
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int hits() const { return hits_; }

    // Each header in extra must bring its own line ending, as in "Location: /b\r\n", because the
    // blank line that ends the head follows directly.
    static std::string Response(int status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The wait is kept to 20 ms so that an idle loop soon looks at the stop flag again.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[1024];
            // Read the request head, bounded in size and time.
            for (int i = 0; i < 100 && req.find("\r\n\r\n") == std::string::npos && req.size() < 16384; ++i) {
                // A silent client uses up the 100 rounds of 20 ms in about 2 s; after that the
                // request goes on with whatever has arrived.
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<std::size_t>(n));
            }
            ++hits_;
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the two characters
            // from 4, "/a". A request without a space gives an empty path.
            auto sp1 = req.find(' '), sp2 = req.find(' ', sp1 + 1);
            std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
            std::string resp = handler_(path);
            if (resp.empty()) {
                // Keeping the socket open leaves the client waiting while the loop goes on to
                // serve others.
                held_.push_back(c);
                continue;
            }
            for (std::size_t off = 0; off < resp.size();) {
                // send may take only part of the text, hence the offset. MSG_NOSIGNAL turns a
                // client that has hung up into an error here instead of a SIGPIPE that would end
                // the test process.
                ssize_t n = ::send(c, resp.data() + off, resp.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }
    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> hits_{0};
    std::vector<int> held_;
    std::thread thread_;
};
}  // namespace test
