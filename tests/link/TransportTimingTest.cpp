#include "LEventSet.h"
#include "TransportFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace wire;
using Event = RecordingOwner::Event;

struct RetryCase {
    std::string name;
    int timeoutMs;
    int retries;
    std::int64_t lastStepMs;  // time-outs run every timeoutMs up to here
    std::vector<std::int64_t> writeTimes;
    std::vector<Event> events;
};

// An unanswered frame is written again at every time-out, Retries times;
// the next time-out reports link event 0 with the frame's device ID, and
// from then on time-outs write nothing but report again every Retries + 1.
TEST(TransportTiming, UnansweredFrameIsWrittenAgainThenReported)
{
    const std::vector<RetryCase> cases{
        {"100 ms, 3 retries", 100, 3, 800, {0, 100, 200, 300}, {{0, 0x07, 400}, {0, 0x07, 800}}},
        {"as constructed: 800 ms, 2 retries", 800, 2, 2400, {0, 800, 1600}, {{0, 0x07, 2400}}},
        {"no retries", 250, 0, 500, {0}, {{0, 0x07, 250}, {0, 0x07, 500}}},
    };
    const Bytes hello7{0x10, 0x02, 0x00, 0x07, 0x01, 0x10, 0x10, 0x03, 0x17};
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLink link;
        EXPECT_EQ(link.net.Timeout(), 800);
        EXPECT_EQ(link.net.Retries(), 2);
        ASSERT_TRUE(link.net.Open());
        link.net.SetTimeout(c.timeoutMs);
        link.net.SetRetries(c.retries);
        link.net.Send(hello7, true);
        ASSERT_TRUE(link.owner.WaitWrites(1));
        for (std::int64_t t = c.timeoutMs; t <= c.lastStepMs; t += c.timeoutMs)
            ASSERT_TRUE(link.clock->Reach(t)) << "at " << t;
        // Back in its wait: every step has been taken.
        ASSERT_TRUE(link.clock->WaitForWaiter(c.lastStepMs + c.timeoutMs));
        link.net.Close();
        EXPECT_EQ(link.owner.WriteTimes(), c.writeTimes);
        for (const Bytes& w : link.owner.WrittenBytes())
            EXPECT_EQ(w, hello7);
        EXPECT_EQ(link.owner.Events(), c.events);
    }
}

// A reply clears neither the last frame nor the count: the time-out after it
// writes the answered frame again. Each wait runs from its own start.
TEST(TransportTiming, TimeOutRewritesTheLastFrameEvenAfterItsReply)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.net.SetTimeout(100);
    link.net.SetRetries(3);
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.clock->Set(50);
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(1));
    ASSERT_TRUE(link.clock->Reach(150));
    ASSERT_TRUE(link.clock->Reach(250));
    ASSERT_TRUE(link.clock->WaitForWaiter(350));
    link.net.Close();
    EXPECT_EQ(link.owner.WriteTimes(), (std::vector<std::int64_t>{0, 150, 250}));
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello, Hello, Hello}));
    EXPECT_FALSE(link.net.Busy());
}

// A new frame starts the count again; the event then names the new frame's
// device ID.
TEST(TransportTiming, NewFrameRestartsTheRetries)
{
    const Bytes gainId9{0x10, 0x02, 0x00, 0x09, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x21};
    FakeLink link;
    link.owner.onFrame = [&](const Bytes&) { link.net.Send(gainId9, false); };
    ASSERT_TRUE(link.net.Open());
    link.net.SetTimeout(100);
    link.net.SetRetries(2);
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    ASSERT_TRUE(link.clock->Reach(100));
    ASSERT_TRUE(link.clock->Reach(200));
    ASSERT_TRUE(link.clock->WaitForWaiter(300));
    link.clock->Set(250);
    link.net.Receive(Ack);  // the handler queues gainId9, written at once after it
    ASSERT_TRUE(link.owner.WaitWrites(4));
    ASSERT_TRUE(link.clock->Reach(350));
    ASSERT_TRUE(link.clock->Reach(450));
    ASSERT_TRUE(link.clock->Reach(550));
    ASSERT_TRUE(link.clock->WaitForWaiter(650));
    link.net.Close();
    EXPECT_EQ(link.owner.WriteTimes(), (std::vector<std::int64_t>{0, 100, 200, 250, 350, 450}));
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello, Hello, Hello, gainId9, gainId9, gainId9}));
    EXPECT_EQ(link.owner.Events(), (std::vector<Event>{{0, 0x09, 550}}));
}

TEST(TransportTiming, FrameCarriesMillisecondsSinceTheWriteItAnswers)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.clock->Set(37);
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(1));
    ASSERT_TRUE(EventuallyIdle(link.net));
    link.net.Send(GainCh0, false);
    ASSERT_TRUE(link.owner.WaitWrites(2));
    link.clock->Set(90);
    link.net.Receive(Ack);
    ASSERT_TRUE(link.owner.WaitFrames(2));
    link.net.Close();
    const auto frames = link.owner.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].elapsedMs, 37u);
    EXPECT_EQ(frames[1].elapsedMs, 53u);
}

// The worker's wait: a set receive signal wins over transmit, transmit over
// stop; the signal taken is cleared and the others stay for the next wait.
TEST(TransportTiming, SignalsAreTakenReceiveThenTransmitThenStop)
{
    FakeClock clock;
    LEventSet signals(clock, 3);
    signals.Set(2);
    signals.Set(1);
    signals.Set(0);
    signals.Set(0);  // auto-reset: two sets before a wait count once
    const auto at = FakeClock::TimePoint(std::chrono::milliseconds(100));
    EXPECT_EQ(signals.Wait(at), 0);
    EXPECT_EQ(signals.Wait(at), 1);
    EXPECT_EQ(signals.Wait(at), 2);
    clock.Set(100);
    EXPECT_EQ(signals.Wait(at), LEventSet::TimedOut);
    signals.Set(1);
    EXPECT_TRUE(signals.IsSet(1));
    signals.ResetAll();
    EXPECT_EQ(signals.Wait(at), LEventSet::TimedOut);
}

}  // namespace
