#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace fakeproc {

class FakeProcessor;

// Serves a FakeProcessor over TCP on a loopback address, one client at a
// time, on a thread of its own. Port 0 picks a free port; Port() tells it.
class FakeTcpServer {
public:
    // Throws std::invalid_argument for an address outside 127.0.0.0/8 and
    // std::runtime_error when the socket cannot be set up.
    explicit FakeTcpServer(FakeProcessor& processor, const std::string& address = "127.0.0.1",
                           std::uint16_t port = 0);
    ~FakeTcpServer();
    FakeTcpServer(const FakeTcpServer&) = delete;
    FakeTcpServer& operator=(const FakeTcpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& Address() const { return address_; }
    // Clients accepted so far.
    std::size_t Accepted() const { return accepted_.load(); }
    // Clients whose connection has ended, closed by either side.
    std::size_t Ended() const { return ended_.load(); }
    // Closes the sockets and joins the thread; a pending late reply is dropped.
    void Stop();

    static bool IsLoopback(const std::string& address);

private:
    void Run();
    void Serve(int client);

    FakeProcessor& processor_;
    std::string address_;
    std::uint16_t port_ = 0;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> accepted_{0};
    std::atomic<std::size_t> ended_{0};
    std::thread thread_;
};

}  // namespace fakeproc
