#pragma once

#include "FakeLink.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

namespace fakeproc {

// The fake's side of a byte stream on a non-blocking descriptor (a socket, a
// terminal's master side). A write waits for room while the editor does not
// read, and a late reply is held back, but neither past the server's stop;
// a link that failed or was closed writes nothing more.
class FdLink : public FakeLink {
public:
    static constexpr int PollMs = 20;  // how quickly a wait notices the stop

    FdLink(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}

    void Write(std::span<const std::uint8_t> bytes) final;
    void Close() final { closed_ = true; }
    bool Pause(std::chrono::milliseconds delay) final;
    bool Closed() const { return closed_; }

protected:
    // One write that does not block, as the descriptor's kind wants it.
    virtual ssize_t WriteSome(int fd, std::span<const std::uint8_t> bytes) = 0;

private:
    int fd_;
    const std::atomic<bool>& stop_;
    bool closed_ = false;
};

}  // namespace fakeproc
