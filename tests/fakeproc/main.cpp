// zan-fakeproc: serves the fake processor to one editor at a time over
// loopback TCP until SIGINT or SIGTERM.
#include "FakeProcessor.h"
#include "FakeTcpServer.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    std::uint16_t port = 0;
    std::uint8_t id = 1;
    std::optional<std::string> password;
    std::optional<std::string> identity;
    std::optional<std::string> record;  // file for the received frames, written at the end
    unsigned replyDelayMs = 0;          // every reply held back this long
};

template <typename T>
bool ParseNumber(std::string_view text, T& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    bool listen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string_view value = argv[++i];
        if (arg == "--listen") {
            const auto colon = value.rfind(':');
            if (colon == std::string_view::npos || !ParseNumber(value.substr(colon + 1), o.port))
                return std::nullopt;
            o.address = std::string(value.substr(0, colon));
            listen = true;
        } else if (arg == "--id") {
            if (!ParseNumber(value, o.id) || o.id == 0 || o.id == 255)
                return std::nullopt;
        } else if (arg == "--locked") {
            if (value.size() != 4)
                return std::nullopt;
            o.password = std::string(value);
        } else if (arg == "--identity") {
            o.identity = std::string(value);
        } else if (arg == "--record") {
            o.record = std::string(value);
        } else if (arg == "--reply-delay") {
            if (!ParseNumber(value, o.replyDelayMs) || o.replyDelayMs > 1000)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!listen)
        return std::nullopt;
    return o;
}

// One line per received frame, its bytes in hex, in the order received.
bool WriteRecord(const std::string& path, const fakeproc::FakeProcessor& processor)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "zan-fakeproc: cannot write %s\n", path.c_str());
        return false;
    }
    for (const auto& frame : processor.Received()) {
        for (std::size_t i = 0; i < frame.size(); ++i)
            std::fprintf(file, i ? " %02x" : "%02x", static_cast<unsigned>(frame[i]));
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: zan-fakeproc --listen 127.0.0.1:PORT [--id N] [--locked PASS] [--identity TEXT]"
                     " [--record FILE] [--reply-delay MS]\n");
        return 2;
    }
    if (!fakeproc::FakeTcpServer::IsLoopback(options->address)) {
        std::fprintf(stderr, "zan-fakeproc: refusing %s, only 127.x addresses are served\n",
                     options->address.c_str());
        return 2;
    }

    // Blocked before the server thread exists, so that every thread inherits
    // the mask and the signals arrive only at sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    fakeproc::FakeProcessor processor;
    processor.SetDeviceId(options->id);
    if (options->identity)
        processor.SetIdentity(*options->identity);
    if (options->password) {
        fakeproc::Password pass{};
        for (std::size_t i = 0; i < pass.size(); ++i)
            pass[i] = static_cast<std::uint8_t>((*options->password)[i]);
        processor.SetLock(true, pass);
    }
    if (options->replyDelayMs > 0) {
        fakeproc::Faults faults;
        faults.replyDelay = std::chrono::milliseconds(options->replyDelayMs);
        processor.SetFaults(faults);
    }

    try {
        fakeproc::FakeTcpServer server(processor, options->address, options->port);
        std::printf("listening on %s:%u\n", server.Address().c_str(), static_cast<unsigned>(server.Port()));
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
        if (options->record && !WriteRecord(*options->record, processor))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zan-fakeproc: %s\n", e.what());
        return 1;
    }
    return 0;
}
