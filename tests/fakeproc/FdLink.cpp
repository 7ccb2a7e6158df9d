/*
 * Sends bytes and waits out delays in steps of at most PollMs, so that the server's stop flag is
 * noticed in between. A write that fails for good marks the link closed.
 */
#include "FdLink.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace fakeproc {

void FdLink::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty() && !closed_) {
        const ssize_t n = WriteSome(fd_, bytes);
        if (n > 0) {
            // A short write is normal; the loop goes on with the rest.
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // The editor is not reading: wait for room, but not past the stop.
            if (stop_) {
                closed_ = true;
                return;
            }
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, PollMs);
        } else {
            closed_ = true;
        }
    }
}

bool FdLink::Pause(std::chrono::milliseconds delay)
{
    const auto until = std::chrono::steady_clock::now() + delay;
    while (!stop_) {
        const auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return true;
        // With 50 ms left and PollMs at 20, the sleeps are about 20, 20 and 10 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(PollMs)));
    }
    return false;
}

}  // namespace fakeproc
