// The serial link against the fake processor over a pseudo-terminal: bytes
// on the wire, assembly of what the port gives, the traffic lines, opening
// and closing. The fake judges the bytes with its own frame code.
#include "FakeCodes.h"
#include "FakeFrame.h"
#include "SerialFixture.h"
#include "TransportFixture.h"

#include <gtest/gtest.h>

#include <termios.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace code = fakeproc::code;
using fakeproc::EncodeReply;
using fakeproc::Faults;
using Event = RecordingOwner::Event;

const std::string kIdentityText = "ZAN V010 FAKE";

Bytes Reply(std::uint8_t c, std::string_view payload = {})
{
    const Bytes data(payload.begin(), payload.end());
    return EncodeReply(1, c, data);
}

TEST(SerialLink, HelloAndIdentityExchangeOnTheWire)
{
    SerialBench bench;
    bench.owner.onFrame = [&](const Bytes& frame) {
        if (frame.size() > 5 && frame[5] == code::Hello)
            bench.link.Send(wire::Identity, true);  // as the window does from its handler
    };
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.Send(wire::Hello, true);
    ASSERT_TRUE(bench.owner.WaitFrames(2));
    ASSERT_TRUE(bench.owner.WaitLines(4));

    EXPECT_EQ(bench.WireFrames(2), (std::vector<Bytes>{wire::Hello, wire::Identity}));
    EXPECT_EQ(bench.fake.Rejected(), 0u);
    const Bytes helloReply = Reply(code::Hello);
    const Bytes identityReply = Reply(code::Identity, kIdentityText);
    EXPECT_EQ(bench.owner.FrameBytes(), (std::vector<Bytes>{helloReply, identityReply}));
    EXPECT_EQ(bench.owner.Frames()[0].elapsedMs, 0u);
    EXPECT_EQ(bench.owner.Lines(), (std::vector<std::string>{
                                       "COM W 10 02 00 01 01 10 10 03 11 ",
                                       TrafficText("COM R ", helloReply),
                                       TrafficText("COM W ", wire::Identity),
                                       TrafficText("COM R ", identityReply),
                                   }));
    EXPECT_TRUE(bench.owner.WriteTimes().empty()) << "the link writes to its port, not through the window";
    bench.link.Close();
    EXPECT_FALSE(bench.link.IsOpen());
    EXPECT_TRUE(bench.owner.Events().empty());
}

TEST(SerialLink, OpenSetsThePortTo115200Baud8N1Raw)
{
    SerialBench bench;
    const termios before = bench.pty.Settings();
    ASSERT_NE(cfgetospeed(&before), speed_t{B115200});  // the fake leaves it to the editor
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;

    const termios t = bench.pty.Settings();
    EXPECT_EQ(cfgetospeed(&t), speed_t{B115200});
    EXPECT_EQ(cfgetispeed(&t), speed_t{B115200});
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u) << "no parity, 1 stop bit, no flow control";
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL});
    // Raw: no line editing, echo, signals or mapping in either direction.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    bench.link.Close();
}

struct DeliveryCase {
    std::string name;
    Faults faults;
};

// However the fake's replies reach the port (whole, a byte per write, behind
// bytes that start no frame), each is handed over whole, and nothing else is.
TEST(SerialLink, RepliesAreAssembledWhateverTheWritesAndGarbage)
{
    const Bytes noise{0x33, 0x10, 0x10, 0xFF, 0x03, 0x10, 0x02, 0x01, 0x00, 0x00};  // 10 02 01 00 00: length 0
    std::vector<DeliveryCase> cases{{"whole writes", {}}};
    cases.push_back({"one byte per write", {}});
    cases.back().faults.writeChunk = 1;
    cases.push_back({"garbage before every reply", {}});
    cases.back().faults.garbage = noise;
    cases.push_back({"garbage, one byte per write", {}});
    cases.back().faults.garbage = noise;
    cases.back().faults.writeChunk = 1;

    const Bytes& levels = wire::Levels;
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SerialBench bench;
        bench.fake.SetFaults(c.faults);
        std::string error;
        ASSERT_TRUE(bench.link.Open(error)) << error;
        bench.link.Send(wire::Hello, true);
        bench.link.Send(wire::Identity, true);
        bench.link.Send(levels, true);
        ASSERT_TRUE(bench.owner.WaitFrames(3));
        EXPECT_EQ(bench.WireFrames(3), (std::vector<Bytes>{wire::Hello, wire::Identity, levels}));
        EXPECT_EQ(bench.fake.Rejected(), 0u);

        const auto frames = bench.owner.FrameBytes();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0], Reply(code::Hello));
        EXPECT_EQ(frames[1], Reply(code::Identity, kIdentityText));
        EXPECT_EQ(frames[2][5], code::Levels);
        for (const Bytes& f : frames)
            EXPECT_TRUE(fakeproc::IsWellFormed(f));
        bench.link.Close();
    }
}

struct RetryCase {
    std::string name;
    int timeoutMs;  // 0: as constructed
    int retries;
    std::vector<std::int64_t> writeTimes;
    Event event;
};

// A silent processor: the frame is written again at every time-out, Retries
// times; the next time-out reports link event 0 with its device ID.
TEST(SerialLink, UnansweredFrameIsWrittenAgainThenReported)
{
    const std::vector<RetryCase> cases{
        {"as the window sets it: 1000 ms, 3 retries", 1000, 3, {0, 1000, 2000, 3000}, {0, 1, 4000}},
        {"as constructed: 800 ms, 2 retries", 0, 2, {0, 800, 1600}, {0, 1, 2400}},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SerialBench bench;
        Faults silent;
        silent.silent = true;
        bench.fake.SetFaults(silent);
        EXPECT_EQ(bench.link.Timeout(), 800);
        EXPECT_EQ(bench.link.Retries(), 2);
        std::string error;
        ASSERT_TRUE(bench.link.Open(error)) << error;
        if (c.timeoutMs > 0) {
            bench.link.SetTimeout(c.timeoutMs);
            bench.link.SetRetries(c.retries);
        }
        const int step = bench.link.Timeout();
        bench.link.Send(wire::Hello, true);
        ASSERT_TRUE(bench.owner.WaitLines(1));  // the wait before it is over
        for (std::int64_t t = step; t <= c.event.atMs; t += step)
            ASSERT_TRUE(bench.clock->Reach(t)) << "at " << t;
        ASSERT_TRUE(bench.owner.WaitEvents(1));
        ASSERT_TRUE(bench.clock->WaitForWaiter(c.event.atMs + step));
        EXPECT_EQ(bench.owner.LineTimes("COM W "), c.writeTimes);
        EXPECT_EQ(bench.owner.Events(), (std::vector<Event>{c.event}));
        EXPECT_EQ(bench.WireFrames(c.writeTimes.size()), std::vector<Bytes>(c.writeTimes.size(), wire::Hello));
        bench.link.Close();
    }
}

// The processor answered, and still a time-out writes the editor's frame
// again: the last frame written, never the reply that came back.
TEST(SerialLink, TimeOutWritesTheEditorsLastFrameNotTheReply)
{
    SerialBench bench;
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.SetTimeout(1000);
    bench.link.SetRetries(3);
    bench.link.Send(wire::Hello, true);
    ASSERT_TRUE(bench.owner.WaitFrames(1));
    ASSERT_TRUE(bench.clock->Reach(1000));
    ASSERT_TRUE(bench.owner.WaitFrames(2));
    ASSERT_TRUE(bench.clock->WaitForWaiter(2000));
    bench.link.Close();
    EXPECT_EQ(bench.WireFrames(2), (std::vector<Bytes>{wire::Hello, wire::Hello}));
    EXPECT_EQ(bench.owner.LineTimes("COM W "), (std::vector<std::int64_t>{0, 1000}));
    EXPECT_EQ(bench.owner.FrameBytes(), (std::vector<Bytes>{Reply(code::Hello), Reply(code::Hello)}));
}

struct RewriteCase {
    std::string name;
    int requests;  // RequestRewrite calls before the first time-out
    std::vector<std::int64_t> writeTimes;
    std::int64_t eventAtMs;
};

// A re-write the window asked for comes at the next time-out and uses no
// retry, so the link event comes one time-out later; requests do not add up.
TEST(SerialLink, RequestedRewriteIsOneExtraWriteWithoutARetry)
{
    const std::vector<RewriteCase> cases{
        {"none", 0, {0, 1000}, 2000},
        {"one", 1, {0, 1000, 2000}, 3000},
        {"three, counted as one", 3, {0, 1000, 2000}, 3000},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SerialBench bench;
        Faults silent;
        silent.silent = true;
        bench.fake.SetFaults(silent);
        std::string error;
        ASSERT_TRUE(bench.link.Open(error)) << error;
        bench.link.SetTimeout(1000);
        bench.link.SetRetries(1);
        bench.link.Send(wire::Hello, true);
        ASSERT_TRUE(bench.owner.WaitLines(1));
        for (int i = 0; i < c.requests; ++i)
            bench.link.RequestRewrite();
        EXPECT_EQ(bench.link.RewriteRequests(), c.requests > 0 ? 1 : 0);
        for (std::int64_t t = 1000; t <= c.eventAtMs; t += 1000)
            ASSERT_TRUE(bench.clock->Reach(t)) << "at " << t;
        ASSERT_TRUE(bench.owner.WaitEvents(1));
        ASSERT_TRUE(bench.clock->WaitForWaiter(c.eventAtMs + 1000));
        EXPECT_EQ(bench.link.RewriteRequests(), 0);
        EXPECT_EQ(bench.owner.LineTimes("COM W "), c.writeTimes);
        EXPECT_EQ(bench.owner.Events(), (std::vector<Event>{{0, 1, c.eventAtMs}}));
        EXPECT_EQ(bench.WireFrames(c.writeTimes.size()), std::vector<Bytes>(c.writeTimes.size(), wire::Hello));
        bench.link.Close();
    }
}

struct OpenFailure {
    std::string name;
    std::string path;
    std::string error;
};

// A port that cannot be had says which and why, in words a user can read,
// and leaves nothing running.
TEST(SerialLink, OpenFailureNamesThePortAndTheReason)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zan-serial-open-test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "plain-file").string();
    std::ofstream(file) << "not a port";
    const std::string missing = (dir / "ttyNONE0").string();
    auto reason = [](int e) { return std::system_category().message(e); };
    const std::vector<OpenFailure> cases{
        {"missing path", missing, "Cannot open " + missing + ": " + reason(ENOENT)},
        {"a directory", dir.string(), "Cannot open " + dir.string() + ": " + reason(EISDIR)},
        {"a plain file", file, file + " is not a serial port: " + reason(ENOTTY)},
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        RecordingOwner owner(clock);
        LCommLink link(owner, c.path, 1);
        std::string error;
        EXPECT_FALSE(link.Open(error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(link.IsOpen());
        EXPECT_TRUE(owner.TimerCalls().empty());
        link.Close();
        EXPECT_TRUE(owner.Events().empty());
    }
    std::filesystem::remove_all(dir);
}

TEST(SerialLink, NamesItselfByThePortsName)
{
    FakeClock clock;
    RecordingOwner owner(clock);
    const LCommLink usb(owner, "/dev/ttyUSB0", 1);
    EXPECT_EQ(usb.GetKind(), LLink::Kind::Serial);
    EXPECT_EQ(usb.LinkText(), "ttyUSB0");
    EXPECT_EQ(LCommLink(owner, "ttyS3", 1).LinkText(), "ttyS3");
}

// The window closes while the worker waits for it in a hand-over: Close
// cancels the hand-over instead of waiting, and the port can be opened again.
TEST(SerialLink, CloseWithAHandOverPendingDoesNotWaitForTheWindow)
{
    SerialBench bench;
    bench.owner.HoldFrames(1);
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.Send(wire::Hello, true);
    ASSERT_TRUE(bench.owner.WaitFrames(1));

    auto closing = std::async(std::launch::async, [&] { bench.link.Close(); });
    const bool returned = closing.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned)
        bench.owner.ReleaseHeld();  // let the test end instead of hanging
    ASSERT_TRUE(returned);
    EXPECT_FALSE(bench.link.IsOpen());
    ASSERT_EQ(bench.owner.Held().size(), 1u);
    EXPECT_TRUE(bench.owner.Held()[0]->IsCancelled());
    EXPECT_EQ(bench.clock->NowMs(), 0);

    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.Send(wire::Identity, true);
    ASSERT_TRUE(bench.owner.WaitFrames(2));
    EXPECT_EQ(bench.owner.FrameBytes().back(), Reply(code::Identity, kIdentityText));
    bench.link.Close();
    bench.link.Close();  // twice is harmless
}

// A drain writes what waits behind a late reply, the goodbye last, and is
// told once the goodbye is on the port; Close then lets the port send it.
TEST(SerialLink, DrainWritesWhatWaitsAndTheGoodbyeBeforeThePortCloses)
{
    SerialBench bench;
    Faults late;
    late.replyDelay = std::chrono::milliseconds(200);
    bench.fake.SetFaults(late);
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.Send(wire::Hello, true);
    ASSERT_TRUE(bench.owner.WaitLines(1));
    bench.link.Send(wire::Identity, true);  // waits behind the late hello
    bench.link.Send(wire::Goodbye, true);
    bench.link.Drain();
    ASSERT_TRUE(bench.owner.WaitDrained());
    bench.link.Close();
    EXPECT_EQ(bench.WireFrames(3), (std::vector<Bytes>{wire::Hello, wire::Identity, wire::Goodbye}));
}

// The terminal goes away under the link (an adapter pulled out): link event
// 6 with the device ID of the last frame written, and Close still ends it.
TEST(SerialLink, PortThatHangsUpIsReported)
{
    SerialBench bench;
    Faults closing;
    closing.closeAfterFrames = 1;
    bench.fake.SetFaults(closing);
    std::string error;
    ASSERT_TRUE(bench.link.Open(error)) << error;
    bench.link.Send(wire::Hello, true);
    ASSERT_TRUE(bench.owner.WaitEvents(1));
    EXPECT_EQ(bench.owner.Events(), (std::vector<Event>{{LCommLink::EventPortFailed, 1, 0}}));
    EXPECT_TRUE(bench.pty.Closed());
    auto closed = std::async(std::launch::async, [&] { bench.link.Close(); });
    ASSERT_EQ(closed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
