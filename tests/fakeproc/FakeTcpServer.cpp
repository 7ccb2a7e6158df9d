/*
 * Runs a listening socket and a worker thread that feeds what each client sends into the
 * processor, along with a link to answer through. The constructor binds, learns the port and
 * starts the thread; Run() accepts, and Serve() stays with that client until it leaves, the link
 * closes or stop_ is set. Both loops wait in short polls, so Stop() can set the flag and join
 * without having to wake them.
 */
#include "FakeTcpServer.h"

#include "FakeProcessor.h"
#include "FdLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace fakeproc {

namespace {

constexpr int kPollMs = FdLink::PollMs;  // how quickly the thread notices Stop()

class TcpLink final : public FdLink {
public:
    using FdLink::FdLink;

private:
    ssize_t WriteSome(int fd, std::span<const std::uint8_t> bytes) override
    {
        // MSG_DONTWAIT turns a full send buffer into EAGAIN, which FdLink::Write() waits out;
        // MSG_NOSIGNAL makes a vanished client an error instead of a SIGPIPE that would end the
        // process.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
};

}  // namespace

bool FakeTcpServer::IsLoopback(const std::string& address)
{
    in_addr a{};
    return ::inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

FakeTcpServer::FakeTcpServer(FakeProcessor& processor, const std::string& address, std::uint16_t port)
    : processor_(processor), address_(address)
{
    if (!IsLoopback(address))
        throw std::invalid_argument("not a loopback address: " + address);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("socket failed");
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
    socklen_t len = sizeof sa;
    // getsockname() replaces a requested port 0 with the one the system chose.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listenFd_, 1) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    }
    port_ = ntohs(sa.sin_port);
    // Started last, since Run() uses the listening socket at once.
    thread_ = std::thread([this] { Run(); });
}

FakeTcpServer::~FakeTcpServer()
{
    Stop();
}

void FakeTcpServer::Stop()
{
    // Join before closing: Run() still polls listenFd_ until it sees the flag. A second call finds
    // nothing left to do.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

void FakeTcpServer::Run()
{
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++accepted_;
        Serve(client);
        // FIN after the last reply; unread input would turn the close into a
        // reset, which may cost the client the bytes still in flight.
        ::shutdown(client, SHUT_WR);
        std::array<std::uint8_t, 256> rest{};
        while (::recv(client, rest.data(), rest.size(), MSG_DONTWAIT) > 0) {
        }
        ::close(client);
        ++ended_;
    }
}

void FakeTcpServer::Serve(int client)
{
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    processor_.ResetStream();
    TcpLink link(client, stop_);
    std::array<std::uint8_t, 4096> buffer{};
    while (!stop_ && !link.Closed()) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes means the client closed its side.
            return;
        }
        processor_.Receive(std::span(buffer.data(), static_cast<std::size_t>(n)), link);
    }
}

}  // namespace fakeproc
