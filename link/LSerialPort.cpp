#include "LSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace {

std::string Reason(int error)
{
    return std::system_category().message(error);
}

// Raw 8N1 at 115200 with no flow control; nothing else is touched. CREAD and
// CLOCAL belong to it: without them the port receives nothing, or waits on
// modem lines a three-wire link does not have.
void MakeRaw8N1(termios& t)
{
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // Reads never wait in the driver: the reader polls.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
}

}  // namespace

LSerialPort::~LSerialPort()
{
    Close();
}

std::string LSerialPort::NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool LSerialPort::Open(const std::string& path, std::string& error)
{
    if (fd_ >= 0) {
        error = path + " is already open";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const std::string reason = Reason(errno);
        error = "Cannot open " + path + ": " + reason;
        return false;
    }
    // The reason first: building the text may touch errno.
    auto fail = [&](const char* before, const char* after) {
        const std::string reason = Reason(errno);
        error = before + path + after + ": " + reason;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    };
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return fail("", " is not a serial port");
    // No second program on the port while the editor talks on it; a driver
    // that cannot do this still carries the link.
    ::ioctl(fd, TIOCEXCL);
    MakeRaw8N1(t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return fail("Cannot set up ", "");
    // tcsetattr succeeds when any of the settings took; a port that cannot
    // do 115200 8N1 is of no use.
    termios now{};
    if (::tcgetattr(fd, &now) != 0)
        return fail("Cannot set up ", "");
    if (cfgetospeed(&now) != B115200 || (now.c_cflag & CSIZE) != CS8 || (now.c_cflag & PARENB) != 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        error = path + " does not take 115200 baud, 8 data bits, no parity";
        return false;
    }
    // Whatever waited on the port came before this link.
    ::tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    return true;
}

void LSerialPort::Close()
{
    if (fd_ < 0)
        return;
    // Unread input only: a last frame written just before must still go out.
    ::tcflush(fd_, TCIFLUSH);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void LSerialPort::Drain(std::chrono::milliseconds bound)
{
    if (fd_ < 0)
        return;
    // Not tcdrain: it may wait without end on a line that does not move.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    for (;;) {
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0 || Clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::size_t LSerialPort::Write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds bound)
{
    if (fd_ < 0)
        return 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            break;
    }
    return done;
}
