// The zan-fakeproc program as a separate process: its start-up line, its
// service over TCP and over a pseudo-terminal, its record, the settings it
// takes from its options, its exit on SIGTERM and its refusal of anything
// but loopback.
#include "Commands.h"
#include "FrameAssembler.h"
#include "ParameterImage.h"
#include "TestClient.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Every test runs the program through Child, takes the port or terminal path from the first line
// it prints, and only then connects, since port 0 leaves the choice of port to the system.
// Requests go out through TestClient, or through a raw descriptor for the pseudo-terminal, and
// replies are compared byte by byte. A test that got that far ends the program by signal and
// expects exit code 0, while refused arguments must give no output and exit code 2.
extern char** environ;

using namespace std::chrono_literals;

namespace {

// The program with its stdout on a pipe. The destructor kills it whatever
// state the test left it in.
class Child {
public:
    // A failed pipe or spawn throws nothing: pid_ stays at -1, which Started reports.
    explicit Child(const std::vector<std::string>& args)
    {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the program; the copy that adddup2 makes on
        // its stdout does not inherit the flag and stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        out_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> all{ZAN_FAKEPROC_EXE};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of all, so they are taken only once that vector has
        // stopped growing.
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // A failed spawn leaves pid_ unspecified, so it is put back to -1 before the destructor
        // can signal a stranger.
        if (posix_spawn(&pid_, ZAN_FAKEPROC_EXE, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // The parent's write end is closed next. If it stayed open, ReadLine would never see end
        // of output when the program exits and would wait out its whole time-out.
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }

    ~Child()
    {
        // pid_ is -1 once WaitExit has reaped the program. The test matters because kill with -1
        // addresses every process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }

    // The first line on stdout, or nullopt at end of output or time-out.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 5000ms)
    {
        // The deadline is set once for the whole line, so output that trickles in cannot extend
        // the wait.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string line;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            // Reading one byte at a time takes nothing past the newline from the pipe. At end of
            // output poll still returns, read gives 0, and an unfinished line is dropped.
            char c = 0;
            if (::read(out_, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line.push_back(c);
        }
    }

    // The exit code once the program has ended, or nullopt at time-out.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout = 5000ms)
    {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the program runs and its pid once it has been
        // reaped. On time-out pid_ is kept, so the destructor can still kill the program.
        const bool ended = WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
        if (!ended)
            return std::nullopt;
        pid_ = -1;
        // Death by signal is reported the way shells do it: a program that did not handle SIGTERM
        // (15) would give 143, which keeps it apart from a clean exit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // To be called only before WaitExit has succeeded, while pid_ still names the program.
    void Signal(int sig) { ::kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

std::uint16_t PortOf(const std::string& line)
{
    std::smatch m;
    static const std::regex pattern("listening on 127\\.0\\.0\\.1:([0-9]+)");
    return std::regex_match(line, m, pattern) ? static_cast<std::uint16_t>(std::stoi(m[1])) : 0;
}

// The 22 parameter blocks one after the other; shorter when a block is
// missing, misnumbered or of the wrong size.
Bytes ReadBlocks(TestClient& client, std::uint8_t id)
{
    Bytes all;
    for (std::uint8_t b = 0; b < 22; ++b) {
        const std::optional<LCmd> block = client.Ask(CM_QDR_CMD(id, CMD_READ_PARAM_BLOCK, b));
        // A good reply is the block's number followed by 50 data bytes. The number is checked and
        // left out, so a full read gives 22 * 50 = 1100 bytes; callers check that size to notice
        // an early stop.
        if (!block || block->Payload().size() != 51u || block->Payload()[0] != b)
            break;
        all.insert(all.end(), block->Payload().begin() + 1, block->Payload().end());
    }
    return all;
}

// The name as the image stores it, filled up with zeros: "Try Me" is 6 letters and 8 zeros. The
// text must fit in PresetNameSize, as the copy does not check.
Bytes Name(const char* text)
{
    Bytes name(Layout::PresetNameSize, 0);
    std::copy(text, text + std::strlen(text), name.begin());
    return name;
}

}  // namespace

TEST(FakeExecutable, ServesTheConnectionSequenceAndExitsOnSigterm)
{
    Child child({"--listen", "127.0.0.1:0", "--id", "3"});
    ASSERT_TRUE(child.Started());
    const std::optional<std::string> line = child.ReadLine();
    ASSERT_TRUE(line);
    const std::uint16_t port = PortOf(*line);
    ASSERT_NE(port, 0) << *line;

    {
        TestClient client(port);
        ASSERT_TRUE(client.Connected());
        const std::optional<LCmd> hello = client.Ask(CM_QDR_CMD(3, CMD_HELLO));
        ASSERT_TRUE(hello);
        EXPECT_EQ(hello->Code(), 0x10);
        EXPECT_EQ(hello->DeviceId(), 3);
        const std::optional<LCmd> identity = client.Ask(CM_QDR_CMD(3, CMD_IDENTITY));
        ASSERT_TRUE(identity);
        EXPECT_EQ(std::string(identity->Payload().begin(), identity->Payload().begin() + 8), "ZAN V010");
        const std::optional<LCmd> flags = client.Ask(CM_QDR_CMD(3, CMD_PRESET_FLAGS));
        ASSERT_TRUE(flags);
        EXPECT_EQ(flags->Payload(), Zeros(30));
        const Bytes all = ReadBlocks(client, 3);
        ASSERT_EQ(all.size(), 22u * 50u);
        // The image takes 1054 of the 1100 bytes read; the 46 left over in the last block must be
        // zero.
        EXPECT_EQ(Bytes(all.begin(), all.begin() + 1054), Bytes(DefaultImage().begin(), DefaultImage().end()));
        EXPECT_EQ(Bytes(all.begin() + 1054, all.end()), Zeros(46));
    }

    child.Signal(SIGTERM);
    EXPECT_EQ(child.WaitExit(), 0);
}

TEST(FakeExecutable, StartsLockedWithThePasswordGiven)
{
    Child child({"--listen", "127.0.0.1:0", "--locked", "4321"});
    const std::optional<std::string> line = child.ReadLine();
    ASSERT_TRUE(line);
    TestClient client(PortOf(*line));
    ASSERT_TRUE(client.Connected());
    const std::optional<LCmd> status = client.Ask(CM_QDR_CMD(1, CMD_LOCK_STATUS));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Payload(), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x01}));
    // The password travels as ASCII digits: 0x34 0x33 0x32 0x31 is "4321".
    const std::uint8_t pass[4] = {0x34, 0x33, 0x32, 0x31};
    const std::optional<LCmd> answer = client.Ask(CM_QDR_PASS_SUBMIT(1, 0, pass));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Payload(), (Bytes{0x00, 0x01}));
    child.Signal(SIGINT);
    EXPECT_EQ(child.WaitExit(), 0);
}

TEST(FakeExecutable, RefusesBadArgumentsAndNonLoopbackAddresses)
{
    // Where a row begins with a usable loopback address, the refusal must come from what follows
    // it. "Fifteen letters", for example, is 15 characters, one more than a preset name holds.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "0.0.0.0:0"},
        {"--listen", "203.0.113.20:5000"},
        {"--listen", "localhost:0"},
        {"--listen", "127.0.0.1"},
        {"--listen", "127.0.0.1:0", "--locked", "12"},
        {"--listen", "127.0.0.1:0", "--id", "0"},
        {"--listen", "127.0.0.1:0", "--preset-name", "Fifteen letters"},
        {"--listen", "127.0.0.1:0", "--gain", "12:280"},
        {"--listen", "127.0.0.1:0", "--gain", "0:70000"},
        {"--listen", "127.0.0.1:0", "--store", "31:Stage"},
        {"--listen", "127.0.0.1:0", "--store", "1:"},
        {"--listen", "127.0.0.1:0", "--reply-delay", "-5"},
        {"--listen", "127.0.0.1:0", "--reply-delay", "1001"},
        {"--listen", "127.0.0.1:0", "--late-reply", "35"},
        {"--listen", "127.0.0.1:0", "--late-reply", "3G:600"},
        {"--listen", "127.0.0.1:0", "--late-reply", "135:600"},
        {"--listen", "127.0.0.1:0", "--late-reply", "35:5001"},
        {"--listen", "127.0.0.1:0", "--reply-delay", "500", "--delay-code", "256"},
        {"--listen", "127.0.0.1:0", "--reply-delay", "500", "--delay-code", "mute"},
        {"--listen", "127.0.0.1:0", "--pty", "/tmp/zan-fake-tty"},
        {"--pty", ""},
        {},
    };
    for (const auto& args : cases) {
        Child child(args);
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.ReadLine(), std::nullopt);  // nothing listens, nothing is announced
        // The empty argument list has no second element to print, hence the check before args[1].
        EXPECT_EQ(child.WaitExit(), 2) << (args.empty() ? "" : args[1]);
    }
}

TEST(FakeExecutable, ServesThePresetNameGainAndStoredPresetsGiven)
{
    Child child({"--listen", "127.0.0.1:0", "--preset-name", "Try Me", "--gain", "0:220", "--gain", "5:300",
                 "--store", "1:Stage", "--store", "30:Monitors"});
    const std::optional<std::string> line = child.ReadLine();
    ASSERT_TRUE(line);
    TestClient client(PortOf(*line));
    ASSERT_TRUE(client.Connected());

    const Bytes image = ReadBlocks(client, 1);
    ASSERT_EQ(image.size(), 22u * 50u);
    EXPECT_EQ(Bytes(image.begin() + 2, image.begin() + 16), Name("Try Me"));
    const auto gain = [&](int ch) { return ReadWord(image, ChannelBlock(ch) + FieldsOf(ch).gain); };
    EXPECT_EQ(gain(0), 220);
    EXPECT_EQ(gain(5), 300);
    // Channel 1 was not named in the options and must keep its default gain.
    EXPECT_EQ(gain(1), 280);

    const std::optional<LCmd> flags = client.Ask(CM_QDR_CMD(1, CMD_PRESET_FLAGS));
    ASSERT_TRUE(flags);
    Bytes used = Zeros(30);
    // Slots count from 1 in the options and from 0 in the protocol: "1:Stage" sets byte 0 and
    // "30:Monitors" byte 29.
    used[0] = used[29] = 0xFF;
    EXPECT_EQ(flags->Payload(), used);
    for (const auto& [slot, name] : {std::pair<std::uint8_t, const char*>{0, "Stage"}, {29, "Monitors"}}) {
        const std::optional<LCmd> reply = client.Ask(CM_QDR_CMD(1, CMD_READ_PRESET_NAME, slot));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Payload(), Cat({Bytes{slot}, Name(name)})) << int(slot);
    }
    child.Signal(SIGTERM);
    EXPECT_EQ(child.WaitExit(), 0);
}

namespace {

// The lines of a record file, or none while there is no file.
std::vector<std::string> RecordLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// The next frame from a serial port opened without blocking.
std::optional<Bytes> ReadSerialFrame(int fd, std::chrono::milliseconds timeout = 2000ms)
{
    // The descriptor must be non-blocking: the inner loop reads until nothing is left, and a
    // blocking read there would outlast the deadline.
    LFrameAssembler assembler(LFrameAssembler::SerialThreshold);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        std::uint8_t byte = 0;
        while (::read(fd, &byte, 1) == 1)
            if (assembler.Push(byte))
                return assembler.Frame();
    }
    return std::nullopt;
}

}  // namespace

TEST(FakeExecutable, ServesAPseudoTerminalAtTheLinkGivenAndKeepsItsRecordUpToDate)
{
    // mkdtemp writes the chosen name over the X's in place, so the folder's path is taken from
    // pattern only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zan-fakepty-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path link = folder / "ttyFAKE0";
    const std::filesystem::path record = folder / "record.txt";
    {
        Child child({"--pty", link.string(), "--id", "3", "--record", record.string()});
        const std::optional<std::string> line = child.ReadLine();
        ASSERT_TRUE(line);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(*line, m, std::regex("pseudo-terminal (/dev/pts/[0-9]+) at (.+)"))) << *line;
        EXPECT_EQ(m[2], link.string());
        EXPECT_EQ(std::filesystem::read_symlink(link), std::filesystem::path(m[1].str()));

        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
        // O_NONBLOCK is what ReadSerialFrame relies on.
        const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Without raw mode the terminal layer would hold input back until a newline and treat the
        // 03 that ends a frame as Ctrl-C.
        termios raw{};
        ASSERT_EQ(::tcgetattr(fd, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &raw), 0);
        const Bytes hello = EncodeFrame(CM_QDR_CMD(3, CMD_HELLO), FrameModeFramed);
        ASSERT_EQ(::write(fd, hello.data(), hello.size()), static_cast<ssize_t>(hello.size()));
        const std::optional<Bytes> reply = ReadSerialFrame(fd);
        ::close(fd);
        ASSERT_TRUE(reply);
        ASSERT_GT(reply->size(), 5u);
        // The code follows 10 02, two address bytes and the length, which puts it at index 5.
        EXPECT_EQ((*reply)[5], 0x10);

        // Readable before the fake ends: the hello as it was written.
        std::string expected;
        for (std::uint8_t b : hello) {
            // Room for a space, two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, expected.empty() ? "%02x" : " %02x", b);
            expected += hex;
        }
        // The reply may arrive before the record is written, so the file is polled rather than
        // read once.
        EXPECT_TRUE(WaitUntil([&] { return RecordLines(record) == std::vector<std::string>{expected}; }));

        child.Signal(SIGTERM);
        EXPECT_EQ(child.WaitExit(), 0);
        // is_symlink looks at the link itself, so one left behind would be noticed even with its
        // terminal gone.
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        EXPECT_EQ(RecordLines(record), std::vector<std::string>{expected});
    }
    std::filesystem::remove_all(folder);
}

