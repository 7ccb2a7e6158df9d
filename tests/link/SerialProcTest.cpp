// The serial transport on its own, with a recording owner in place of the
// link: what its traits change against the network transport, and that its
// retry count is its own.
#include "LCommProc.h"
#include "TransportFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace wire;
using Event = RecordingOwner::Event;

struct ReceptionCase {
    std::string name;
    bool serial;
    std::vector<Bytes> handedOver;
};

// Before any Send the network link is read raw, in blocks of 64 bytes; the
// serial link frames from the start.
TEST(SerialProc, FramedFromTheStart)
{
    const Bytes padding(64 - Ack.size(), 0x55);
    const Bytes stream = Cat({Ack, padding});
    const std::vector<ReceptionCase> cases{
        {"network", false, {stream}},
        {"serial", true, {Ack}},
    };
    for (const ReceptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeClock>();
        RecordingOwner owner(*clock);
        std::unique_ptr<LNetProc> proc =
            c.serial ? std::make_unique<LCommProc>(owner, 1, clock) : std::make_unique<LNetProc>(owner, 1, clock);
        EXPECT_EQ(proc->IsFramed(), c.serial);
        ASSERT_TRUE(proc->Open());
        proc->Receive(stream);
        ASSERT_TRUE(owner.WaitFrames(1));
        proc->Close();
        EXPECT_EQ(owner.FrameBytes(), c.handedOver);
    }
}

struct KeepAliveCase {
    std::string name;
    bool serial;
    int timeoutMs;
};

TEST(SerialProc, KeepAliveSetsTheLinksTimeOut)
{
    const Bytes keepAlive{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};
    const std::vector<KeepAliveCase> cases{{"network", false, 5000}, {"serial", true, 2000}};
    for (const KeepAliveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeClock>();
        RecordingOwner owner(*clock);
        std::unique_ptr<LNetProc> proc =
            c.serial ? std::make_unique<LCommProc>(owner, 1, clock) : std::make_unique<LNetProc>(owner, 1, clock);
        ASSERT_TRUE(proc->Open());
        proc->OnKeepAliveTimer();
        ASSERT_TRUE(owner.WaitWrites(1));
        EXPECT_EQ(proc->Timeout(), c.timeoutMs);
        EXPECT_EQ(owner.WrittenBytes(), (std::vector<Bytes>{keepAlive}));
        EXPECT_EQ(owner.TimerCalls().front(), (RecordingOwner::TimerCall{'R', 2000, 0}));
        proc->Close();
    }
}

// Two serial transports one after the other: the second starts with all its
// retries, whatever the first used up.
TEST(SerialProc, EachTransportCountsItsOwnRetries)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto clock = std::make_shared<FakeClock>();
        RecordingOwner owner(*clock);
        LCommProc comm(owner, 1, clock);
        ASSERT_TRUE(comm.Open());
        comm.Send(Hello, true);
        ASSERT_TRUE(owner.WaitWrites(1));
        ASSERT_TRUE(clock->Reach(800));
        ASSERT_TRUE(clock->Reach(1600));
        if (round == 0) {
            // Leave it with its retries used up and nothing reported yet.
            ASSERT_TRUE(clock->WaitForWaiter(2400));
            comm.Close();
            EXPECT_TRUE(owner.Events().empty());
            continue;
        }
        ASSERT_TRUE(clock->Reach(2400));
        ASSERT_TRUE(owner.WaitEvents(1));
        comm.Close();
        EXPECT_EQ(owner.WriteTimes(), (std::vector<std::int64_t>{0, 800, 1600}));
        EXPECT_EQ(owner.Events(), (std::vector<Event>{{0, 1, 2400}}));
    }
}

// A requested re-write after the frame was given up writes nothing: there is
// no frame left to repeat, and the request is used up.
TEST(SerialProc, RequestedRewriteOfAGivenUpFrameWritesNothing)
{
    auto clock = std::make_shared<FakeClock>();
    RecordingOwner owner(*clock);
    LCommProc comm(owner, 1, clock);
    ASSERT_TRUE(comm.Open());
    comm.SetTimeout(100);
    comm.SetRetries(0);
    comm.Send(Hello, true);
    ASSERT_TRUE(owner.WaitWrites(1));
    ASSERT_TRUE(clock->Reach(100));
    ASSERT_TRUE(owner.WaitEvents(1));
    comm.RequestRewrite();
    ASSERT_TRUE(clock->Reach(200));
    ASSERT_TRUE(clock->WaitForWaiter(300));
    EXPECT_EQ(comm.RewriteRequests(), 0);
    ASSERT_TRUE(clock->Reach(300));
    ASSERT_TRUE(owner.WaitEvents(2));
    comm.Close();
    EXPECT_EQ(owner.WrittenBytes(), (std::vector<Bytes>{Hello}));
    EXPECT_EQ(owner.Events(), (std::vector<Event>{{0, 1, 100}, {0, 1, 300}}));
}

}  // namespace
