/*
 * Runs a poll loop on its own thread over two descriptors, the port and an eventfd that Stop
 * writes to. Start makes the eventfd and stores the callbacks before the thread exists, since Run
 * uses them without a lock. After a failure the loop ends but the thread stays joinable, so Stop
 * must come before another Start.
 */
#include "LSerialReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

LSerialReader::~LSerialReader()
{
    Stop();
}

bool LSerialReader::Start(int fd, OnChunk onChunk, OnFailure onFailure, std::string& error)
{
    if (thread_.joinable()) {
        error = "The port is already being read";
        return false;
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        error = "Cannot read the port: " + std::system_category().message(errno);
        return false;
    }
    onChunk_ = std::move(onChunk);
    onFailure_ = std::move(onFailure);
    try {
        thread_ = std::thread(&LSerialReader::Run, this, fd);
    } catch (const std::system_error& e) {
        error = std::string("Cannot read the port: ") + e.what();
        ::close(wakeFd_);
        // Put back to -1, so that Stop does not close the descriptor a second time.
        wakeFd_ = -1;
        return false;
    }
    return true;
}

void LSerialReader::Stop()
{
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // Cannot fail short of a full counter, which one write never reaches.
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
        // The join waits for a callback still running. Only afterwards may the eventfd be closed,
        // since the loop polls it until it returns.
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

void LSerialReader::Run(int fd)
{
    std::array<std::uint8_t, 256> buffer{};
    for (;;) {
        std::array<pollfd, 2> p{pollfd{wakeFd_, POLLIN, 0}, pollfd{fd, POLLIN, 0}};
        if (::poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            onFailure_(errno);
            return;
        }
        // The wake signal is looked at before the port, so a port that keeps delivering data
        // cannot hold up Stop.
        if (p[0].revents != 0)
            return;
        const short port = p[1].revents;
        if ((port & POLLNVAL) != 0) {
            onFailure_(EBADF);
            return;
        }
        if ((port & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        // A hang-up still leaves what came before it to read; the read after
        // the last byte then ends the reader.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            onChunk_(std::span(buffer.data(), static_cast<std::size_t>(n)));
        } else if (n == 0) {
            onFailure_(0);
            return;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Nothing to read after a hang-up or error: it will not change.
            if ((port & (POLLHUP | POLLERR)) != 0) {
                onFailure_(0);
                return;
            }
        } else if (errno != EINTR) {
            // An interrupted read is no failure: the loop simply polls again.
            onFailure_(errno);
            return;
        }
    }
}
