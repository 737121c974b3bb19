/*
 * Accepts connections on one thread and gives each its own worker, which reads a single request,
 * answers it by path and closes the socket. Workers share only the stop flag and a counter of
 * clients that left /slow; the list of worker threads is guarded by a mutex. The destructor sets
 * the flag and joins the threads, so clients should be gone by then: a worker waiting for request
 * bytes is not woken by the flag.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 at a free port, one thread per connection, "Connection: close".
// Routes:
//   GET  /hello          200 "hello", header X-Test: yes
//   POST /echo           200, body = request body; X-Got-Content-Type = its content type
//   GET  /headers        200, body = the request's header block
//   GET  /redirect       302 -> /hello
//   GET  /loop           302 -> /loop (forever)
//   GET  /missing        404 "nope"
//   GET  /big            200, kBigSize bytes of a pattern, with Content-Length
//   GET  /slow           200, announces 1 MB, sends 4 KB, then trickles until the client hangs up
class TestHttpServer {
public:
    static constexpr std::size_t kBigSize = 300000;

    TestHttpServer() {
        // Close-on-exec keeps the socket out of programs the tests start, which could otherwise
        // hold the port open.
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because the thread uses listen_ as soon as it runs.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() {
        stop_ = true;
        // Once the acceptor has ended, no worker can be added and nothing polls listen_, so the
        // socket can be closed and the list walked. The acceptor sees the flag within one 20 ms
        // poll.
        acceptor_.join();
        ::close(listen_);
        std::lock_guard lock(mutex_);
        // Joining with the mutex held cannot deadlock, since workers never take it.
        for (auto& t : workers_) t.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int slowClientsGone() const { return slowGone_.load(); }

    // Gives a, h, o, v, c and so on, repeating after 26 bytes, so lost or shifted data shows up
    // unless the shift is a multiple of 26.
    static char BigByte(std::size_t i) { return static_cast<char>('a' + (i * 7) % 26); }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The timeout bounds how long the loop goes without looking at stop_; a timeout and a
            // poll error both just go round again.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // The worker owns the descriptor and closes it after Serve, whichever way Serve
            // returns. Finished threads stay in the list until the destructor joins them.
            workers_.emplace_back([this, fd] {
                Serve(fd);
                ::close(fd);
            });
        }
    }

    static bool SendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed
            // connection an error result; without it SIGPIPE would end the test process.
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Lines in extraHeaders must bring their own line break, since the blank line that ends the
    // headers follows directly.
    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    void Serve(int fd) {
        std::string data;
        char buf[8192];
        std::size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<std::size_t>(n));
            // Searches the whole text so far, so a blank line split between two reads is still
            // found.
            headerEnd = data.find("\r\n\r\n");
        }
        // One line break is kept after the last header, so the loop below finds an end for that
        // line too. Bytes read past the blank line already belong to the body.
        const std::string head = data.substr(0, headerEnd + 2);
        std::string body = data.substr(headerEnd + 4);
        std::map<std::string, std::string> headers;
        std::size_t pos = head.find("\r\n") + 2;
        while (pos < head.size()) {
            const std::size_t end = head.find("\r\n", pos);
            const std::string line = head.substr(pos, end - pos);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                // Names are stored in lower case so that the lookups below work however the client
                // spells them.
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            pos = end + 2;
        }
        const std::size_t length = headers.count("content-length") ? std::stoul(headers["content-length"]) : 0;
        while (body.size() < length) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            body.append(buf, static_cast<std::size_t>(n));
        }
        const std::string requestLine = head.substr(0, head.find("\r\n"));
        const std::string method = requestLine.substr(0, requestLine.find(' '));
        // For "GET /hello HTTP/1.1" the method has 3 characters and the last space is at 10, so
        // the path starts at 4 and is 10 - 3 - 1 = 6 long.
        const std::string path = requestLine.substr(method.size() + 1, requestLine.rfind(' ') - method.size() - 1);

        if (path == "/hello") {
            SendAll(fd, Response(200, "OK", "hello", "X-Test: yes\r\n"));
        } else if (path == "/echo" && method == "POST") {
            SendAll(fd, Response(200, "OK", body, "X-Got-Content-Type: " + headers["content-type"] + "\r\n"));
        } else if (path == "/headers") {
            // head starts with the request line, so the body holds that as well as the headers.
            SendAll(fd, Response(200, "OK", head));
        } else if (path == "/redirect") {
            SendAll(fd, Response(302, "Found", "", "Location: /hello\r\n"));
        } else if (path == "/loop") {
            SendAll(fd, Response(302, "Found", "", "Location: /loop\r\n"));
        } else if (path == "/big") {
            std::string big(kBigSize, ' ');
            for (std::size_t i = 0; i < big.size(); ++i) big[i] = BigByte(i);
            SendAll(fd, Response(200, "OK", big));
        } else if (path == "/slow") {
            if (!SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\nConnection: close\r\n\r\n" +
                                 std::string(4096, 's'))) {
                return;
            }
            // 16 bytes every 10 ms would need over ten minutes for the rest of the announced
            // 1048576, so the transfer ends when the client hangs up or the server stops. Only a
            // failed send in this loop is counted as a client gone.
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!SendAll(fd, std::string(16, 's'))) {
                    ++slowGone_;
                    return;
                }
            }
        } else {
            // /missing has no branch of its own and ends here like other unknown paths, as does
            // /echo with a method other than POST.
            SendAll(fd, Response(404, "Not Found", "nope"));
        }
    }

    int listen_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the acceptor and workers read it.
    std::atomic<bool> stop_{false};
    std::atomic<int> slowGone_{0};
    std::thread acceptor_;
    // Guards workers_, which the acceptor fills and the destructor joins.
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};
