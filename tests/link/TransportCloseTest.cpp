#include "TransportFixture.h"

#include <chrono>
#include <future>
#include <vector>

namespace {

using namespace wire;
using Event = RecordingOwner::Event;
using std::chrono::seconds;

// The window closes while the worker waits for it in a hand-over that the
// window will never get to: Close releases the worker instead of waiting for
// the window, and no time passes on the clock.
TEST(TransportClose, CloseReleasesAWorkerWaitingInAHandOver)
{
    FakeLink link;
    link.owner.HoldFrames(1);
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    link.net.Send(GainCh0, false);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(1));
    link.net.Receive(Ack);  // waits behind the held one, never handed over

    auto closing = std::async(std::launch::async, [&] { link.net.Close(); });
    const bool returned = closing.wait_for(seconds(10)) == std::future_status::ready;
    if (!returned)
        link.owner.ReleaseHeld();  // let the test end instead of hanging
    ASSERT_TRUE(returned);

    EXPECT_EQ(link.clock->NowMs(), 0);
    EXPECT_FALSE(link.net.IsOpen());
    ASSERT_EQ(link.owner.Held().size(), 1u);
    EXPECT_TRUE(link.owner.Held()[0]->IsCancelled());
    link.owner.ReleaseHeld();  // the window reaching the frame late changes nothing
    EXPECT_TRUE(link.owner.Held()[0]->IsCancelled());
    EXPECT_EQ(link.owner.FrameBytes(), (std::vector<Bytes>{Ack}));
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello}));
    EXPECT_TRUE(link.owner.Events().empty());
}

// A worker that does not end (its write to the link hangs) makes Close give
// up after 5000 ms with link event 5; the transport still waits for it before
// it goes away.
TEST(TransportClose, WorkerThatDoesNotEndIsReportedAfter5000Ms)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.owner.BlockWrites(true);
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));  // the worker is inside the write

    auto closing = std::async(std::launch::async, [&] { link.net.Close(); });
    ASSERT_TRUE(link.clock->Reach(5000));
    const bool returned = closing.wait_for(seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(link.net.IsOpen());  // only the worker clears it, as it ends
    link.owner.BlockWrites(false);
    ASSERT_TRUE(returned);
    EXPECT_EQ(link.owner.Events(), (std::vector<Event>{{5, 0, 5000}}));
}

TEST(TransportClose, CloseOfAnIdleTransportPostsNothing)
{
    FakeLink link;
    link.net.Close();  // never opened
    ASSERT_TRUE(link.net.Open());
    link.net.Close();
    EXPECT_FALSE(link.net.IsOpen());
    EXPECT_TRUE(link.owner.Events().empty());
    EXPECT_EQ(link.clock->NowMs(), 0);
}

TEST(TransportClose, DeletingAnOpenTransportReleasesAndJoinsItsWorker)
{
    auto clock = std::make_shared<FakeClock>();
    RecordingOwner owner(*clock);
    owner.HoldFrames(1);
    {
        LNetProc net(owner, 1, clock);
        ASSERT_TRUE(net.Open());
        net.Send(Hello, true);
        ASSERT_TRUE(owner.WaitWrites(1));
        net.Receive(Ack);
        ASSERT_TRUE(owner.WaitFrames(1));
    }
    ASSERT_EQ(owner.Held().size(), 1u);
    EXPECT_TRUE(owner.Held()[0]->IsCancelled());
    EXPECT_EQ(owner.TimerCalls().back().what, 'S');
}

}  // namespace
