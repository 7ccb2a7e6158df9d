#include "FakePtyServer.h"

#include "FakeProcessor.h"
#include "FdLink.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace fakeproc {

namespace {

class PtyLink final : public FdLink {
public:
    using FdLink::FdLink;

private:
    ssize_t WriteSome(int fd, std::span<const std::uint8_t> bytes) override
    {
        return ::write(fd, bytes.data(), bytes.size());
    }
};

std::runtime_error SystemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::system_category().message(errno));
}

}  // namespace

FakePtyServer::FakePtyServer(FakeProcessor& processor) : processor_(processor)
{
    // What the editor must change: 9600 baud, 2 stop bits, a line-editing
    // terminal that echoes, maps CR and stops on XOFF (a pseudo-terminal
    // keeps 8 data bits without parity whatever it is told). Only a port
    // the editor set up itself carries frames.
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw SystemError("openpty");
    termios cooked{};
    ::tcgetattr(slave_, &cooked);
    cooked.c_cflag |= CSTOPB;
    cooked.c_iflag |= ICRNL | IXON | ISTRIP;
    cooked.c_oflag |= OPOST;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    ::cfsetispeed(&cooked, B9600);
    ::cfsetospeed(&cooked, B9600);
    if (::tcsetattr(slave_, TCSANOW, &cooked) != 0) {
        const auto error = SystemError("pseudo-terminal settings");
        CloseTerminal();
        throw error;
    }
    std::array<char, PATH_MAX> name{};
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (::ttyname_r(slave_, name.data(), name.size()) != 0 || wakeFd_ < 0 ||
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0 ||
        ::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(slave_, F_SETFD, FD_CLOEXEC) != 0) {
        const auto error = SystemError("pseudo-terminal set-up");
        CloseTerminal();
        if (wakeFd_ >= 0)
            ::close(wakeFd_);
        throw error;
    }
    slavePath_ = name.data();
    processor_.ResetStream();
    thread_ = std::thread([this] { Run(); });
}

termios FakePtyServer::Settings() const
{
    termios now{};
    if (slave_ < 0 || ::tcgetattr(slave_, &now) != 0)
        throw SystemError("reading the pseudo-terminal's settings");
    return now;
}

FakePtyServer::~FakePtyServer()
{
    Stop();
}

void FakePtyServer::Stop()
{
    stop_ = true;
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    CloseTerminal();
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

void FakePtyServer::CloseTerminal()
{
    // Before the descriptors go: the editor may see the hang-up at once.
    closed_ = true;
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = -1;
    slave_ = -1;
}

void FakePtyServer::Run()
{
    PtyLink link(master_, stop_);
    std::array<std::uint8_t, 4096> buffer{};
    while (!stop_ && !link.Closed()) {
        std::array<pollfd, 2> p{pollfd{wakeFd_, POLLIN, 0}, pollfd{master_, POLLIN, 0}};
        if (::poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (p[0].revents != 0)
            break;
        if (p[1].revents == 0)
            continue;
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (n <= 0)
            break;
        processor_.Receive(std::span(buffer.data(), static_cast<std::size_t>(n)), link);
    }
    // A fault closed the link, or the terminal failed: it is gone for the
    // editor as well. Stop() closes it otherwise, after the join.
    if (!stop_)
        CloseTerminal();
}

}  // namespace fakeproc
