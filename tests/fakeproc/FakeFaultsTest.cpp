// Each fault the fake can be asked for, seen from the client's side of a
// loopback connection: the bytes that arrive and what the editor's frame
// assembler makes of them.
#include "Commands.h"
#include "FakeProcessor.h"
#include "FakeTcpServer.h"
#include "FrameAssembler.h"
#include "TestClient.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const Bytes kHelloReply{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11};
const Bytes kAck{0x10, 0x02, 0x01, 0x00, 0x01, 0x01, 0x10, 0x03, 0x00};

fakeproc::Faults With(void (*set)(fakeproc::Faults&))
{
    fakeproc::Faults f;
    set(f);
    return f;
}

std::size_t FramesIn(const Bytes& bytes)
{
    LFrameAssembler assembler;
    std::size_t n = 0;
    assembler.Feed(bytes, [&](const Bytes&) { ++n; });
    return n;
}

}  // namespace

TEST(FakeFaults, EachFaultShowsInTheBytesReceived)
{
    struct Case {
        const char* what;
        fakeproc::Faults faults;
        Bytes expected;  // everything the client receives for hello + keep-alive
        std::size_t frames;
        bool closes = false;
        std::chrono::milliseconds atLeast{0};
    };
    const std::vector<Case> cases = {
        {"no fault", {}, Cat({kHelloReply, kAck}), 2},
        {"no reply at all", With([](auto& f) { f.silent = true; }), {}, 0},
        {"next reply dropped", With([](auto& f) { f.dropNextReplies = 1; }), kAck, 1},
        {"hello not answered", With([](auto& f) { f.silentCodes = {0x10}; }), kAck, 1},
        {"late replies", With([](auto& f) { f.replyDelay = 100ms; }), Cat({kHelloReply, kAck}), 2, false, 200ms},
        {"the first hello answered late", With([](auto& f) {
             f.lateCode = std::uint8_t{0x10};
             f.lateCodeDelay = 150ms;
         }),
         Cat({kHelloReply, kAck}), 2, false, 150ms},
        {"late replies to the hello only", With([](auto& f) {
             f.replyDelay = 100ms;
             f.delayedCodes = {0x10};
         }), Cat({kHelloReply, kAck}), 2, false, 100ms},
        {"duplicate replies", With([](auto& f) { f.duplicateReplies = true; }),
         Cat({kHelloReply, kHelloReply, kAck, kAck}), 4},
        {"one byte per write", With([](auto& f) { f.writeChunk = 1; }), Cat({kHelloReply, kAck}), 2},
        {"replies from ID 7", With([](auto& f) { f.replyId = std::uint8_t{7}; }),
         {0x10, 0x02, 0x07, 0x00, 0x01, 0x10, 0x10, 0x03, 0x17, 0x10, 0x02, 0x07, 0x00, 0x01, 0x01, 0x10, 0x03, 0x06},
         2},
        // The stray 10 stands in for the frame's own: the assembler keeps the
        // first 10 and drops the second.
        {"garbage between frames", With([](auto& f) { f.garbage = {0xAA, 0x10, 0x55}; }),
         Cat({{0xAA, 0x10, 0x55}, kHelloReply, {0xAA, 0x10, 0x55}, kAck}), 2},
        {"closed after one frame", With([](auto& f) { f.closeAfterFrames = 1; }), kHelloReply, 1, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakeproc::FakeProcessor fake;
        fake.SetFaults(c.faults);
        fakeproc::FakeTcpServer server(fake);
        TestClient client(server.Port());
        ASSERT_TRUE(client.Connected());

        const auto start = std::chrono::steady_clock::now();
        client.SendRaw(Cat({EncodeFrame(CM_QDR_CMD(1, CMD_HELLO)), EncodeFrame(CM_QDR_CMD(1, CMD_KEEPALIVE))}));
        const std::size_t handled = c.closes ? 1 : 2;
        ASSERT_TRUE(fake.WaitForHandled(handled, 2000ms));
        const Bytes got = client.ReadRaw(c.expected.size());
        const auto took = std::chrono::steady_clock::now() - start;

        EXPECT_EQ(got, c.expected);
        EXPECT_GE(took, c.atLeast);
        EXPECT_EQ(FramesIn(got), c.frames);
        if (c.closes) {
            EXPECT_TRUE(client.WaitForClose());
        } else {
            // All replies are written by now; nothing more may follow.
            EXPECT_EQ(client.ReadRaw(1, 20ms), Bytes{});
            EXPECT_FALSE(client.PeerClosed());
        }
    }
}

// Only the codes named are held back: the hello's reply comes at once while
// the keep-alive's waits.
TEST(FakeFaults, DelayedCodesHoldBackOnlyTheirReplies)
{
    fakeproc::FakeProcessor fake;
    fakeproc::Faults faults;
    faults.replyDelay = 60000ms;
    faults.delayedCodes = {0x12};
    fake.SetFaults(faults);
    fakeproc::FakeTcpServer server(fake);
    TestClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    client.SendRaw(EncodeFrame(CM_QDR_CMD(1, CMD_HELLO)));
    client.SendRaw(EncodeFrame(CM_QDR_CMD(1, CMD_KEEPALIVE)));
    EXPECT_EQ(client.ReadRaw(kHelloReply.size()), kHelloReply);
    EXPECT_EQ(client.ReadRaw(1, 50ms), Bytes{});
    server.Stop();
}
