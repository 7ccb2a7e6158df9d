/*
 * Speaks to the fake over a blocking socket, with a deadline on reads. Fill() is the one place
 * that receives: it appends to pending_, from which ReadFrame() feeds the assembler and ReadRaw()
 * takes bytes unparsed. What one call leaves in pending_ serves the next, so frames that arrive
 * together come out one by one.
 */
#include "TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

TestClient::TestClient(std::uint16_t port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd_);
        // Connected() and the other methods take -1 as no connection.
        fd_ = -1;
        return;
    }
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

TestClient::~TestClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TestClient::Send(const LCmd& cmd)
{
    SendRaw(EncodeFrame(cmd, FrameModeFramed));
}

void TestClient::SendRaw(std::span<const std::uint8_t> bytes)
{
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

bool TestClient::Fill(std::chrono::steady_clock::time_point deadline)
{
    if (fd_ < 0 || eof_)
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Truncation to whole milliseconds makes a deadline just passed count as 0, so a timeout of 0
    // still polls once.
    if (left.count() < 0)
        return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return false;
    std::array<std::uint8_t, 4096> buffer{};
    const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
    // An error counts as the end too; bytes already in pending_ stay readable.
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    pending_.insert(pending_.end(), buffer.begin(), buffer.begin() + n);
    return true;
}

std::optional<Bytes> TestClient::ReadFrame(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::size_t used = 0;
        bool done = false;
        // Stops at the byte that completes a frame; the rest stays pending. A partial frame stays
        // in the assembler, so a later call can finish it after a timeout.
        while (used < pending_.size() && !done)
            done = assembler_.Push(pending_[used++]);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
        if (done)
            return assembler_.Frame();
        if (!Fill(deadline))
            return std::nullopt;
    }
}

std::optional<LCmd> TestClient::ReadReply(std::chrono::milliseconds timeout)
{
    std::optional<Bytes> frame = ReadFrame(timeout);
    if (!frame)
        return std::nullopt;
    return LCmd(*frame, FrameModeFramed);
}

std::optional<LCmd> TestClient::Ask(const LCmd& cmd, std::chrono::milliseconds timeout)
{
    Send(cmd);
    return ReadReply(timeout);
}

Bytes TestClient::ReadRaw(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pending_.size() < count && Fill(deadline)) {
    }
    // After a timeout or a close there may be fewer than count; what is there is returned.
    const std::size_t n = std::min(count, pending_.size());
    Bytes out(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

bool TestClient::WaitForClose(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Data that arrives before the close is kept in pending_ for a later ReadRaw().
    while (!eof_ && Fill(deadline)) {
    }
    return eof_;
}
