#include "TransportFixture.h"
#include "LCommProc.h"
#include "LUsbProc.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wire;

// A step of the window: Send a frame, or a reply arriving from the processor.
// After the step the worker has written writesAfter frames in all.
struct Step {
    enum Kind { Send, Reply } kind;
    Bytes frame;
    // True gives the frame a queue entry of its own: it replaces no waiting frame and no later
    // frame replaces it.
    bool noCoalesce;
    // A running total, not the writes of this step: a reply step that repeats the previous total
    // expects the link to go idle.
    std::size_t writesAfter;
};

Step S(const Bytes& frame, bool noCoalesce, std::size_t writesAfter) { return {Step::Send, frame, noCoalesce, writesAfter}; }
// The frame stays empty because the test answers with Ack whatever was written.
Step R(std::size_t writesAfter) { return {Step::Reply, {}, false, writesAfter}; }

struct QueueCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<Bytes> written;  // everything written, in order
    // Read after Close, which leaves Busy as it was, so it tells whether the last written frame
    // was still unanswered.
    bool busyAtEnd;
};

std::vector<QueueCase> QueueCases()
{
    return {
        {"send while idle writes at once; the next waits for the reply; a reply with nothing queued idles",
         {S(Hello, true, 1), S(GainCh0, false, 1), R(2), R(2)},
         {Hello, GainCh0},
         false},
        {"no reply: the second frame stays queued",
         {S(Hello, true, 1), S(GainCh0, false, 1)},
         {Hello},
         true},
        {"three mergeable gains of one channel leave one entry with the last",
         {S(Hello, true, 1), S(GainCh0, false, 1), S(GainCh0At20, false, 1), S(GainCh0At28, false, 1), R(2), R(2)},
         {Hello, GainCh0At28},
         false},
        {"mergeable gains of three channels all go, in order",
         {S(Hello, true, 1), S(GainCh0, false, 1), S(GainCh1, false, 1), S(GainCh2, false, 1), R(2), R(3), R(4),
          R(4)},
         {Hello, GainCh0, GainCh1, GainCh2},
         false},
        {"0x34, noCoalesce 0x3D, 0x34 give three entries",
         {S(Hello, true, 1), S(GainCh0, false, 1), S(Code3D, true, 1), S(GainCh1, false, 1), R(2), R(3), R(4), R(4)},
         {Hello, GainCh0, Code3D, GainCh1},
         false},
        {"gain A, noCoalesce gain A, gain A: the last does not overtake the noCoalesce one",
         {S(Hello, true, 1), S(GainCh0, false, 1), S(GainCh0At20, true, 1), S(GainCh0At28, false, 1), R(2), R(3),
          R(4), R(4)},
         {Hello, GainCh0, GainCh0At20, GainCh0At28},
         false},
        {"noCoalesce frames of one code are never merged",
         {S(Hello, true, 1), S(GainCh0, true, 1), S(GainCh1, true, 1), R(2), R(3), R(3)},
         {Hello, GainCh0, GainCh1},
         false},
        {"a mergeable frame of another code in between ends merging",
         {S(Hello, true, 1), S(GainCh0, false, 1), S(Levels, false, 1), S(GainCh0At20, false, 1), R(2), R(3), R(4),
          R(4)},
         {Hello, GainCh0, Levels, GainCh0At20},
         false},
        {"a frame already written is not merged into",
         {S(Hello, true, 1), S(GainCh0, false, 1), R(2), S(GainCh0At20, false, 2), S(GainCh0At28, false, 2), R(3),
          R(3)},
         {Hello, GainCh0, GainCh0At28},
         false},
        {"the merge slot follows its frame when the ones ahead leave",
         {S(Hello, true, 1), S(Code3D, true, 1), S(GainCh0, false, 1), R(2), S(GainCh0At20, false, 2), R(3), R(3)},
         {Hello, Code3D, GainCh0At20},
         false},
        {"a frame sent while idle starts a new exchange",
         {S(Hello, true, 1), R(1), S(GainCh0, false, 2), S(GainCh1, false, 2), R(3), R(3)},
         {Hello, GainCh0, GainCh1},
         false},
    };
}

TEST(TransportQueue, SendQueueCases)
{
    for (const QueueCase& c : QueueCases()) {
        SCOPED_TRACE(c.name);
        FakeLink link;
        ASSERT_TRUE(link.net.Open());
        std::size_t replies = 0;
        std::size_t writes = 0;
        for (const Step& step : c.steps) {
            if (step.kind == Step::Send) {
                link.net.Send(step.frame, step.noCoalesce);
                // Busy is set by the time Send returns, whether or not the worker has written the
                // frame yet.
                EXPECT_TRUE(link.net.Busy());
            } else {
                link.net.Receive(Ack);
                ASSERT_TRUE(link.owner.WaitFrames(++replies));
                // A reply that writes nothing leaves the link idle.
                if (step.writesAfter == writes) {
                    // The hand-over is counted before the worker clears Busy. Without this wait a
                    // following Send could still find the link busy and be queued instead of
                    // starting a new exchange.
                    ASSERT_TRUE(EventuallyIdle(link.net));
                }
            }
            ASSERT_TRUE(link.owner.WaitWrites(step.writesAfter));
            writes = step.writesAfter;
        }
        link.net.Close();
        // The whole list is compared, so an extra write or a wrong order fails here even if the
        // counts along the way were reached.
        EXPECT_EQ(link.owner.WrittenBytes(), c.written);
        EXPECT_EQ(link.net.Busy(), c.busyAtEnd);
        // Holds for the case without a reply too: GainCh0 is still waiting there until Close drops
        // it.
        EXPECT_EQ(link.net.QueuedCount(), 0u);
    }
}

TEST(TransportQueue, SendWhileClosedIsDropped)
{
    FakeLink link;
    // Had this frame been kept for later, Hello would show up twice in the written list below.
    link.net.Send(Hello, true);
    EXPECT_FALSE(link.net.Busy());
    ASSERT_TRUE(link.net.Open());
    // A second Open on an open transport is refused and leaves it usable, as the next Send shows.
    EXPECT_FALSE(link.net.Open());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Close();
    EXPECT_FALSE(link.net.IsOpen());
    link.net.Send(GainCh0, true);
    link.net.Receive(Ack);
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello}));
    EXPECT_TRUE(link.owner.Frames().empty());
}

TEST(TransportQueue, CloseDropsWaitingFramesAndKeepsBusy)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    link.net.Send(GainCh0, true);
    link.net.Send(Code3D, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    // Hello is on the wire and no longer counted; the two are GainCh0 and Code3D.
    EXPECT_EQ(link.net.QueuedCount(), 2u);
    link.net.Close();
    EXPECT_EQ(link.net.QueuedCount(), 0u);
    EXPECT_TRUE(link.net.Busy());
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello}));
}

// Draining ends a link without losing what waits: the frames queued behind
// the outstanding one go out in order as their replies come, the goodbye
// last, and the owner hears of it once, after the last write; a frame sent
// after the drain began is not taken.
struct DrainCase {
    std::string name;
    std::vector<Bytes> sentBefore;  // the first is written at once
    int replies;                    // answered after the drain began
    std::vector<Bytes> written;
    bool drained;
};

TEST(TransportDrain, WritesWhatWaitsThenTellsTheOwner)
{
    const std::vector<DrainCase> cases{
        {"edits and the goodbye behind a late reply",
         {Hello, GainCh0, Code3D, Goodbye}, 3, {Hello, GainCh0, Code3D, Goodbye}, true},
        {"the last reply not yet in: told once the goodbye is written, not answered",
         {Hello, GainCh0, Goodbye}, 2, {Hello, GainCh0, Goodbye}, true},
        {"nothing waits: told at once", {Hello}, 0, {Hello}, true},
        {"a reply still missing: the goodbye waits, nothing is told", {Hello, GainCh0, Goodbye}, 1,
         {Hello, GainCh0}, false},
        {"nothing ever sent", {}, 0, {}, true},
    };
    for (const DrainCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLink link;
        ASSERT_TRUE(link.net.Open());
        for (const Bytes& frame : c.sentBefore)
            link.net.Send(frame, frame != GainCh0);
        if (!c.sentBefore.empty()) {
            ASSERT_TRUE(link.owner.WaitWrites(1));
        }
        link.net.Drain();
        EXPECT_TRUE(link.net.Draining());
        link.net.Send(GainCh1, false);  // after the drain began: dropped
        for (int r = 0; r < c.replies; ++r) {
            link.net.Receive(Ack);
            ASSERT_TRUE(link.owner.WaitFrames(static_cast<std::size_t>(r + 1)));
            ASSERT_TRUE(link.owner.WaitWrites(std::min(c.written.size(), static_cast<std::size_t>(r + 2))));
        }
        if (c.drained) {
            ASSERT_TRUE(link.owner.WaitDrained());
        }
        link.net.OnKeepAliveTimer();  // no keep-alive while draining
        link.net.Close();
        EXPECT_EQ(link.owner.WrittenBytes(), c.written);
        EXPECT_EQ(link.owner.Drains().size(), c.drained ? 1u : 0u);
    }
}

// A processor that never answers: the outstanding frame is written again
// Retries times and then link event 0 ends the wait; what waits behind it
// (the goodbye) is never written, and the drain is not told.
TEST(TransportDrain, AProcessorThatNeverAnswersEndsInTheLinkEvent)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.net.SetTimeout(100);
    link.net.SetRetries(2);
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Send(GainCh0, false);
    link.net.Send(Goodbye, true);
    // The worker's wait restarts when it takes the drain: 10 ms on, so that
    // its new wait can be told from the first.
    link.clock->Set(10);
    link.net.Drain();
    ASSERT_TRUE(link.clock->Reach(110));
    ASSERT_TRUE(link.clock->Reach(210));
    ASSERT_TRUE(link.clock->Reach(310));
    ASSERT_TRUE(link.owner.WaitEvents(1));
    link.net.Close();
    EXPECT_EQ(link.owner.WrittenBytes(), (std::vector<Bytes>{Hello, Hello, Hello}));
    EXPECT_EQ(link.owner.Events(), (std::vector<RecordingOwner::Event>{{LNet::EventNoReply, 1, 310}}));
    EXPECT_TRUE(link.owner.Drains().empty());
}

// Drain on a transport that is not open tells the owner at once; a new
// Open starts without the drain.
TEST(TransportDrain, ClosedTellsAtOnceAndOpenForgetsTheDrain)
{
    FakeLink link;
    link.net.Drain();
    EXPECT_EQ(link.owner.Drains().size(), 1u);
    ASSERT_TRUE(link.net.Open());
    EXPECT_FALSE(link.net.Draining());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Close();
}

// The keep-alive with device ID 5: 10 02 00 05 01 12 10 03 17.
const Bytes KeepAlive5{0x10, 0x02, 0x00, 0x05, 0x01, 0x12, 0x10, 0x03, 0x17};

struct KeepAliveCase {
    std::string name;
    bool sendFirst;
    bool replyFirst;
    bool queueSecond;
    bool suspend;
    std::vector<Bytes> written;
    // The test sets 100 beforehand and a keep-alive that goes out raises it to 5000, so this value
    // also marks the cases in which one is sent.
    int timeoutAfter;
};

TEST(TransportKeepAlive, SentOnlyWhenIdleAndNotSuspended)
{
    const std::vector<KeepAliveCase> cases{
        {"idle after a reply: sent", true, true, false, false, {Hello, KeepAlive5}, 5000},
        {"idle since Open: sent", false, false, false, false, {KeepAlive5}, 5000},
        {"a frame awaits its reply: not sent", true, false, false, false, {Hello}, 100},
        {"a frame is queued: not sent", true, false, true, false, {Hello}, 100},
        {"suspended: not sent", true, true, false, true, {Hello}, 100},
        {"suspended while idle since Open: not sent", false, false, false, true, {}, 100},
    };
    for (const KeepAliveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLink link;
        ASSERT_TRUE(link.net.Open());
        link.net.SetTimeout(100);
        // The ID becomes the fourth byte of the keep-alive. The last byte changes with it, being
        // the XOR of the eight before: 0x17 for ID 5.
        link.net.SetDeviceId(5);
        if (c.sendFirst) {
            link.net.Send(Hello, true);
            ASSERT_TRUE(link.owner.WaitWrites(1));
        }
        if (c.replyFirst) {
            link.net.Receive(Ack);
            ASSERT_TRUE(link.owner.WaitFrames(1));
            // The timer call below must find the link idle; a Busy not yet cleared would suppress
            // the keep-alive.
            ASSERT_TRUE(EventuallyIdle(link.net));
        }
        if (c.queueSecond)
            link.net.Send(GainCh0, false);
        link.net.SetKeepAliveSuspended(c.suspend);
        const std::size_t queuedBefore = link.net.QueuedCount();

        link.net.OnKeepAliveTimer();

        EXPECT_EQ(link.net.Timeout(), c.timeoutAfter);
        // A keep-alive goes straight to the worker and adds nothing to the queue, and a suppressed
        // one leaves a waiting frame where it is.
        EXPECT_EQ(link.net.QueuedCount(), queuedBefore);
        if (c.timeoutAfter == 5000) {
            ASSERT_TRUE(link.owner.WaitWrites(c.written.size()));
            // The worker's next wait runs 5000 ms.
            EXPECT_TRUE(link.clock->WaitForWaiter(5000));
        }
        link.net.Close();
        EXPECT_EQ(link.owner.WrittenBytes(), c.written);
    }
}

TEST(TransportKeepAlive, TimerStartsAtOpenRestartsOnEverySendStopsAtClose)
{
    FakeLink link;
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    // 700 and 750 both stay below the 800 ms time-out a new transport starts with, so no rewrite
    // falls into this test.
    link.clock->Set(700);
    link.net.Send(GainCh0, false);
    link.clock->Set(750);
    link.net.OnKeepAliveTimer();  // busy: no Send, so no restart
    link.net.Close();
    // The last number is the clock time of the call. The entries are Open, Hello, GainCh0 and
    // Close; GainCh0 restarts the timer at 700 although it is merely queued behind Hello.
    const std::vector<RecordingOwner::TimerCall> expected{
        {'R', 2000, 0}, {'R', 2000, 0}, {'R', 2000, 700}, {'S', 0, 750}};
    EXPECT_EQ(link.owner.TimerCalls(), expected);
}

}  // namespace

namespace {

// A frame that arrives while nothing is outstanding answers nothing. A
// command the window writes while handling it stays outstanding, so a second
// command waits in the queue and the keep-alive keeps away.
TEST(TransportQueue, AStrayFrameDoesNotReleaseTheQueue)
{
    using namespace wire;
    FakeLink link;
    // The window's handler: the hello's answer sends a gain, and so does
    // the stray that follows the gain's answer.
    std::atomic<int> handled{0};
    link.owner.onFrame = [&](const Bytes&) {
        const int n = ++handled;
        if (n == 1)
            link.net.Send(GainCh0, false);
        else if (n == 3)
            link.net.Send(GainCh1, false);
    };
    ASSERT_TRUE(link.net.Open());
    link.net.Send(Hello, true);
    ASSERT_TRUE(link.owner.WaitWrites(1));
    link.net.Receive(Ack);  // answers the hello
    // The gain must be on the wire before the next Ack arrives, or that Ack would answer nothing
    // and the third would no longer be the stray.
    ASSERT_TRUE(link.owner.WaitWrites(2));
    link.net.Receive(Ack);  // answers the gain: nothing outstanding now
    link.net.Receive(Ack);  // a stray: the gain the window writes stays outstanding
    ASSERT_TRUE(link.owner.WaitWrites(3));
    ASSERT_TRUE(link.owner.WaitFrames(3));
    // If the stray had counted as an answer to GainCh1, the link would be idle here and GainCh2
    // would be written at once instead of queued.
    EXPECT_TRUE(link.net.Busy());
    link.net.Send(GainCh2, false);
    EXPECT_EQ(link.net.QueuedCount(), 1u);
    link.net.Close();
}

// A reply written twice lands in one chunk: its first copy answers the
// outstanding command and hands the next one over to be written; the second
// copy comes before that one is on the wire, so it answers nothing. The
// network, USB and serial transports share the queue, so each is run.
TEST(TransportQueue, ADuplicateReplyInOneChunkLosesNoCommand)
{
    using namespace wire;
    using Make = std::function<std::unique_ptr<LNetProc>(LLinkOwner&, std::shared_ptr<LClock>)>;
    // Each factory returns the LNetProc base, so one loop body drives all three transports.
    const struct {
        const char* kind;
        Make make;
    } kinds[] = {
        {"network", [](LLinkOwner& o, std::shared_ptr<LClock> c) { return std::make_unique<LNetProc>(o, 1, c); }},
        {"USB", [](LLinkOwner& o, std::shared_ptr<LClock> c) { return std::make_unique<LUsbProc>(o, 1, c); }},
        {"serial", [](LLinkOwner& o, std::shared_ptr<LClock> c) { return std::make_unique<LCommProc>(o, 1, c); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        auto clock = std::make_shared<FakeClock>();
        RecordingOwner owner(*clock);
        // Declared after the owner it refers to, so it is destroyed first.
        const std::unique_ptr<LNetProc> net = kind.make(owner, clock);
        ASSERT_TRUE(net->Open());
        net->Send(Hello, true);
        ASSERT_TRUE(owner.WaitWrites(1));
        net->Send(GainCh0, true);
        net->Send(Code3D, true);

        // One Receive call carries 18 bytes, two whole frames. Both are handed over, but just one
        // command is released.
        net->Receive(Cat({Ack, Ack}));
        ASSERT_TRUE(owner.WaitFrames(2));
        ASSERT_TRUE(owner.WaitWrites(2));
        // Had the second copy counted as the gain's answer, Code3D would have left too and the
        // count would be 0.
        EXPECT_EQ(net->QueuedCount(), 1u);  // the 0x3D still waits for the gain's answer
        net->Receive(Ack);
        ASSERT_TRUE(owner.WaitFrames(3));
        ASSERT_TRUE(owner.WaitWrites(3));
        // Four frames come in for three commands; this last one answers Code3D and leaves the link
        // idle.
        net->Receive(Ack);
        ASSERT_TRUE(owner.WaitFrames(4));
        ASSERT_TRUE(EventuallyIdle(*net));
        net->Close();

        EXPECT_EQ(owner.WrittenBytes(), (std::vector<Bytes>{Hello, GainCh0, Code3D}));
        EXPECT_EQ(clock->NowMs(), 0);  // no time-out re-wrote anything
    }
}

}  // namespace
