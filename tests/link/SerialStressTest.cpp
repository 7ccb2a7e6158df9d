// The serial link: a window thread that sends while replies come in pieces
// over a pseudo-terminal, the link's worker and reader, and the fake's own
// thread.
#include "FakeFrame.h"
#include "FakeProcessor.h"
#include "FakePtyServer.h"
#include "LCommLink.h"
#include "StressSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace stress;

fakeproc::Faults Choppy()
{
    fakeproc::Faults f;
    f.writeChunk = 3;
    f.garbage = {0x33, 0x10, 0x55};
    return f;
}

TEST(SerialStress, SendsFromTheWindowWhileRepliesArrive)
{
    constexpr int Sends = 600;
    fakeproc::FakeProcessor fake;
    fake.SetFaults(Choppy());
    fakeproc::FakePtyServer pty(fake);
    WindowQueue window;
    WindowOwner owner(window);
    LCommLink link(owner, pty.SlavePath(), 1);
    owner.send = [&](const Bytes& frame, bool noCoalesce) { link.Send(frame, noCoalesce); };

    std::string error;
    ASSERT_TRUE(link.Open(error)) << error;
    link.SetTimeout(5000);
    link.SetRetries(3);
    SendMergedAndSeries(
        link, window, Sends, [&] { return fake.Received(); }, [&] { return link.Busy(); },
        [&](int i) {
            if (i % 50 == 0) {
                link.RequestRewrite();
                link.SetKeepAliveSuspended(i % 100 == 0);
                link.OnKeepAliveTimer();
            }
        });
    link.Close();
    window.Run();

    // Every write the link logged reaches the fake, whole.
    const std::size_t writes = owner.LinesStartingWith("COM W ");
    EXPECT_TRUE(fake.WaitForHandled(writes, std::chrono::seconds(10)));
    EXPECT_EQ(fake.Rejected(), 0u) << "a frame was torn on the wire";
    EXPECT_EQ(writes, fake.Received().size());
    EXPECT_EQ(owner.unexpectedWrites.load(), 0);
    for (const Bytes& f : owner.frames)
        ASSERT_TRUE(fakeproc::IsWellFormed(f));
    EXPECT_TRUE(owner.events.empty());
}

// Open, traffic, close in the middle of it, a new link on the same port:
// many times over, with frames waiting in hand-overs and replies on the way.
TEST(SerialStress, CloseInTheMiddleOfTraffic)
{
    fakeproc::FakeProcessor fake;
    fake.SetFaults(Choppy());
    fakeproc::FakePtyServer pty(fake);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        WindowQueue window;
        WindowOwner owner(window);
        auto link = std::make_unique<LCommLink>(owner, pty.SlavePath(), 1);
        owner.send = [&](const Bytes& frame, bool noCoalesce) { link->Send(frame, noCoalesce); };
        std::string error;
        ASSERT_TRUE(link->Open(error)) << error;
        SendBurst(*link, window, 20 + round * 3);
        if (round % 2 == 0) {
            link->Send(RawCommand(0x01, 0x11, {}), true);
            link->Drain();
        }
        link->Close();
        EXPECT_FALSE(link->IsOpen());
        window.Run();  // frames whose hand-over the close cancelled
        link.reset();
        EXPECT_TRUE(owner.events.empty());
    }
    EXPECT_FALSE(pty.Closed());
}

}  // namespace
